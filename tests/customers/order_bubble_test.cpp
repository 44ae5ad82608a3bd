// An order read at a glance on a phone: in the opened bubble of every order, the dish icon and
// every line's icon are at least 0.5 world units tall and every tick box 0.35; nothing of a
// line overlaps another line, and all of it stays inside the bubble. With every seat taken,
// each bubble stays on the screen, over its own customer and clear of the status bar, the
// pause button, the other bubbles and the patience bars.
#include <algorithm>
#include <string>

#include "platform/ui/ui_rect.hpp"

#include "customers/gameplay_fixture.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/kitchen_hand.hpp"

namespace coalside::customers_test {
namespace {

class OrderBubbleTest : public GameplayTest {
 public:
  testing_support::KitchenHand hand{tw};
};

engine::Bounds Box(const engine::GameObject& o) {
  return o.GetComponent<engine::SpriteRenderer>()->bounds();
}

bool Apart(const engine::Bounds& a, const engine::Bounds& b) {
  constexpr float kTouch = 1e-3f;
  return a.max().x <= b.min().x + kTouch || b.max().x <= a.min().x + kTouch ||
         a.max().y <= b.min().y + kTouch || b.max().y <= a.min().y + kTouch;
}

bool Inside(const engine::Bounds& inner, const engine::Bounds& outer) {
  return inner.min().x >= outer.min().x && inner.max().x <= outer.max().x &&
         inner.min().y >= outer.min().y && inner.max().y <= outer.max().y;
}

TEST_F(OrderBubbleTest, EveryOrderReadsAtAGlance) {
  UseGrillLevel(3);
  Load();
  Play();
  ASSERT_TRUE(tw.StepUntil([&] { return !hand.WaitingSeats().empty(); }, 10));
  tw.StepSeconds(1);  // the bubble has opened to its full size
  engine::GameObject& popup = *hand.Customer(hand.WaitingSeats().front())->Find("OrderPopup");
  const engine::Bounds bubble = Box(popup);

  int orders = 0;
  for (const auto& order : popup.children()) {
    // Every order as it would show, one at a time.
    order->SetActive(true);
    SCOPED_TRACE(order->name);
    std::vector<engine::Bounds> lines;
    for (const auto& part : order->children()) {
      if (part->name == "DishIcon") {
        EXPECT_GE(Box(*part).size().y, 0.5f);
        EXPECT_TRUE(Inside(Box(*part), bubble));
        lines.push_back(Box(*part));
      }
      engine::GameObject* tick = part->Find("Tick");
      engine::GameObject* icon = part->Find("Icon");
      if (!tick || !icon) continue;
      EXPECT_GE(Box(*icon).size().y, 0.5f) << part->name;
      EXPECT_GE(Box(*tick).size().y, 0.35f) << part->name;
      EXPECT_GE(Box(*part).size().y, 0.35f) << part->name << "'s box";
      for (const engine::GameObject* p : {part.get(), icon, tick})
        EXPECT_TRUE(Inside(Box(*p), bubble)) << p->Path();
      const engine::Bounds a = Box(*icon), b = Box(*part);
      lines.push_back(engine::Bounds::FromMinMax(
          {std::min(a.min().x, b.min().x), std::min(a.min().y, b.min().y), 0},
          {std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y), 0}));
    }
    for (size_t i = 0; i < lines.size(); ++i)
      for (size_t k = i + 1; k < lines.size(); ++k)
        EXPECT_TRUE(Apart(lines[i], lines[k])) << "parts " << i << " and " << k;
    order->SetActive(false);
    ++orders;
  }
  EXPECT_EQ(orders, 9);
}

// The box of a screen control in world units (100 reference pixels to the unit).
engine::Bounds ControlBox(const engine::GameObject& o) {
  const engine::Vec2 size = o.GetComponent<engine::UIRect>()->size;
  return {o.position(), {size.x / 200, size.y / 200, 0}};
}

TEST_F(OrderBubbleTest, EverySeatsBubbleKeepsClearOfTheScreensEdgesAndControls) {
  UseGrillLevel(6);
  Load();
  Play();
  for (int k = 0; k < kSeats && !Flow().FreeSeats().empty(); ++k) Flow().sendNextCharacterToFront();
  ASSERT_TRUE(Flow().FreeSeats().empty());
  tw.StepSeconds(1.5);  // every bubble has opened

  std::vector<std::pair<std::string, engine::Bounds>> clear;
  for (const auto& control : tw.Get("Canvas/StatusBar").children())
    clear.emplace_back(control->name, ControlBox(*control));
  std::vector<engine::Bounds> bubbles;
  for (int seat = 0; seat < kSeats; ++seat) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    CharacterController* customer = CustomerAt(seat);
    ASSERT_NE(customer, nullptr);
    const engine::Bounds bubble = Box(*customer->gameObject()->Find("OrderPopup"));
    EXPECT_TRUE(Inside(bubble, engine::Bounds{{0, 0, 0}, {4.8f, 3.2f, 0}}))
        << bubble.min().x << ".." << bubble.max().x << ", " << bubble.min().y << ".."
        << bubble.max().y;
    const float x = customer->gameObject()->position().x;
    EXPECT_TRUE(bubble.min().x < x && x < bubble.max().x) << "not over its customer";
    for (const auto& [name, box] : clear) EXPECT_TRUE(Apart(bubble, box)) << name;
    for (const engine::Bounds& other : bubbles) EXPECT_TRUE(Apart(bubble, other));
    for (int k = 0; k < kSeats; ++k)
      EXPECT_TRUE(
          Apart(bubble, ControlBox(*CustomerAt(k)->gameObject()->FindPath("PatienceBar/Frame"))))
          << "the patience bar of seat " << k;
    bubbles.push_back(bubble);
  }
}

}  // namespace
}  // namespace coalside::customers_test
