#include "customers/station_tutorial.hpp"

#include <string>

#include "customers/tutorial_instruction.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "level/main_script.hpp"
#include "platform/data/reflect.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_rect.hpp"

namespace coalside {
namespace {

// How far the arrow bobs away from the point it shows, in canvas pixels, and how long one way
// takes.
constexpr float kBobHeight = 12;
constexpr float kBobSeconds = 0.45f;
constexpr float kPixelsPerUnit = 100;
// The arrow's tip stops this far short of what it shows.
constexpr float kGap = 0.04f;
// Half the width of the 3:2 play area, in world units.
constexpr float kPlayHalfWidth = 4.8f;

}  // namespace

const engine::TypeInfo& StationTutorial::StaticType() {
  static const engine::TypeInfo info = [] {
    engine::TypeInfo t;
    t.name = "StationTutorial";
    engine::TypeBuilder<StationTutorial> f(t);
    using S = StationTutorial;
    f.Field("arrayOfInstructions", &S::arrayOfInstructions)
        .Field("FriesCanvas", &S::FriesCanvas)
        .Field("arrowObject", &S::arrowObject)
        .Field("arrayOfSeats", &S::arrayOfSeats)
        .Field("arrayOfTrays", &S::arrayOfTrays)
        .State("currentCounter", &S::currentCounter)
        .State("characterPos", &S::characterPos)
        .State("previousPos", &S::previousPos)
        .Method("FollowNextInstruction", &S::FollowNextInstruction)
        .Method("SkipButton", &S::SkipButton);
    return t;
  }();
  return info;
}

void StationTutorial::Start() {
  Bob(true);
}

bool StationTutorial::Running() const {
  return FriesCanvas && FriesCanvas->activeSelf() && gameObject()->activeInHierarchy();
}

void StationTutorial::Update() {
  if (!Running()) return;
  OfferNext();
  // Shown at its rim while open and on its lid once closed, the tray keeps the arrow at its top.
  if (followTray_ && arrowObject && TrayPointOfCustomer()) RememberTray(true);
  if (TutorialInstruction* panel = Instruction(currentCounter))
    if (panel->PlayerDidIt(CustomersTray())) FollowNextInstruction();
}

void StationTutorial::OfferNext() {
  engine::GameObject* next = FriesCanvas ? FriesCanvas->Find("Next") : nullptr;
  auto* button = next ? next->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  const TutorialInstruction* panel = Instruction(currentCounter);
  button->interactable = !(panel && panel->Asks());
}

void StationTutorial::FollowNextInstruction() {
  const int last = static_cast<int>(arrayOfInstructions.size()) - 1;
  if (currentCounter >= last) {
    End();
    return;
  }
  ShowPanel(currentCounter, false);
  ++currentCounter;
  ShowPanel(currentCounter, true);
  if (currentCounter < static_cast<int>(Steps().size())) Apply(Steps()[currentCounter]);
  // Next follows the new panel at once, so a tap in the next frame finds it right.
  OfferNext();
  // The last panel is read before the tutorial goes.
  if (currentCounter >= last) StartCoroutine(EndAfterLastPanel());
}

engine::Routine StationTutorial::EndAfterLastPanel() {
  co_await engine::Wait(kLastPanelSeconds);
  if (Running()) End();
}

void StationTutorial::End() {
  if (FriesCanvas) FriesCanvas->SetActive(false);
  if (arrowObject) arrowObject->SetActive(false);
  MainScript::isTutorial = false;
}

void StationTutorial::SkipButton() {
  End();
}

void StationTutorial::ShowPanel(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(arrayOfInstructions.size()) ||
      !arrayOfInstructions[index]) {
    ReportMissing(gameObject(), "a panel " + std::to_string(index) + " in arrayOfInstructions");
    return;
  }
  arrayOfInstructions[index]->SetActive(on);
}

TutorialInstruction* StationTutorial::Instruction(int index) const {
  if (index < 0 || index >= static_cast<int>(arrayOfInstructions.size())) return nullptr;
  const auto& panel = arrayOfInstructions[index];
  return panel ? panel->GetComponent<TutorialInstruction>() : nullptr;
}

void StationTutorial::Apply(const ArrowStep& step) {
  if (step.action == ArrowAction::None) return;
  if (!arrowObject) {
    ReportMissing(gameObject(), "an arrowObject");
    return;
  }
  followTray_ = step.action == ArrowAction::ToTray;
  const engine::Vec3 offset{step.offset.x, step.offset.y, 0};
  switch (step.action) {
    case ArrowAction::Seat:
      PointAtCustomer();
      break;
    case ArrowAction::SeatThenTray:
      PointAtCustomer();
      RememberTray(false);
      break;
    case ArrowAction::OwnOffset:
      if (!ShowBubble()) MoveArrow(arrowObject->position() + offset);
      break;
    case ArrowAction::TrayOffset:
      if (!ShowCustomer()) MoveArrow(previousPos + offset);
      break;
    case ArrowAction::Point: {
      // A panel that is not there has been reported already.
      if (currentCounter >= static_cast<int>(arrayOfInstructions.size()) ||
          !arrayOfInstructions[currentCounter])
        break;
      TutorialInstruction* panel = Instruction(currentCounter);
      if (!panel) {
        ReportMissing(gameObject(), "a TutorialInstruction on panel " +
                                        std::to_string(currentCounter) + " to point at");
        break;
      }
      const engine::GameObject* station = panel->Station(CustomersTray());
      const auto* picture = station ? station->GetComponent<engine::SpriteRenderer>() : nullptr;
      if (picture) {
        // Above the picture, as far along its top as the panel's point says.
        engine::Bounds box = picture->bounds();
        box.center.x += panel->point.x;
        ShowBeside(box, Side::Above);
      } else
        MoveArrow(panel->ArrowPoint(CustomersTray()));
      break;
    }
    case ArrowAction::Tray:
      RememberTray(false);
      if (!ShowDish()) RememberTray(true);
      break;
    case ArrowAction::ToTray:
      RememberTray(true);
      if (!TrayPointOfCustomer()) MoveArrow(previousPos);
      break;
    case ArrowAction::Hide:
      arrowObject->SetActive(false);
      break;
    case ArrowAction::None:
      break;
  }
}

void StationTutorial::PointAtCustomer() {
  for (size_t i = 0; i < arrayOfSeats.size(); ++i) {
    engine::GameObject* seat = arrayOfSeats[i].get();
    if (!seat || seat->childCount() == 0) continue;
    const engine::Vec3 p = seat->position();
    arrowObject->SetActive(true);
    seatIndex_ = static_cast<int>(i);
    characterPos = {p.x, p.y + 1, 0};
    if (ShowCustomer())
      characterPos = arrowObject->position();
    else
      MoveArrow(characterPos);
    return;
  }
}

engine::GameObject* StationTutorial::Customer() const {
  if (seatIndex_ < 0 || seatIndex_ >= static_cast<int>(arrayOfSeats.size())) return nullptr;
  engine::GameObject* seat = arrayOfSeats[seatIndex_].get();
  return seat && seat->childCount() > 0 ? seat->GetChild(0) : nullptr;
}

namespace {

const engine::SpriteRenderer* Picture(const engine::GameObject* o) {
  return o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// How far above the seat the arrow shows a customer: the chest, below the patience bar.
constexpr float kChest = 0.7f;
// The order bubble's size once it has popped open.
constexpr float kOpenBubble = 0.86f;

}  // namespace

bool StationTutorial::ShowCustomer() {
  engine::GameObject* customer = Customer();
  const auto* figure = customer ? Picture(customer->Find("Bones")) : nullptr;
  if (!figure) return false;
  ShowBeside(figure->bounds(), Side::Right, customer->position().y + kChest);
  return true;
}

bool StationTutorial::ShowBubble() {
  engine::GameObject* customer = Customer();
  engine::GameObject* bubble = customer ? customer->Find("OrderPopup") : nullptr;
  const auto* picture = Picture(bubble);
  if (!picture) return false;
  // A bubble still popping open is shown at the size it opens to.
  const engine::Rect r = picture->LocalRect();
  const engine::Vec3 at = bubble->position();
  const engine::Bounds box{
      {at.x + (r.x + r.w / 2) * kOpenBubble, at.y + (r.y + r.h / 2) * kOpenBubble, 0},
      {r.w / 2 * kOpenBubble, r.h / 2 * kOpenBubble, 0}};
  ShowBeside(box, Side::Right, box.center.y);
  return true;
}

bool StationTutorial::ShowDish() {
  // The first thing shown on the order's place of the tray: the raw meat, the glass.
  const TrayManager* tray = CustomersTray();
  std::vector<engine::GameObject*> stack;
  if (tray && tray->activeObject) stack.push_back(tray->activeObject.get());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (const auto* picture = Picture(o)) {
      ShowBeside(picture->bounds(), Side::Left, picture->bounds().center.y);
      return true;
    }
    for (size_t k = o->childCount(); k-- > 0;) stack.push_back(o->GetChild(k));
  }
  return false;
}

engine::GameObject* StationTutorial::TrayPointOfCustomer() const {
  // The tray in front of the customer the arrow showed; another customer who sat down on an
  // earlier seat since then must not take the arrow away.
  if (seatIndex_ >= 0 && seatIndex_ < static_cast<int>(arrayOfTrays.size()))
    if (engine::GameObject* point = arrayOfTrays[seatIndex_].get())
      if (point->childCount() > 0) return point;
  for (const auto& point : arrayOfTrays)
    if (point && point->childCount() > 0) return point.get();
  return nullptr;
}

TrayManager* StationTutorial::CustomersTray() const {
  engine::GameObject* point = TrayPointOfCustomer();
  return point ? point->GetChild(0)->GetComponent<TrayManager>() : nullptr;
}

void StationTutorial::RememberTray(bool moveArrow) {
  engine::GameObject* point = TrayPointOfCustomer();
  if (!point) return;
  const engine::GameObject* tray = point->GetChild(0);
  if (const auto* picture = Picture(tray)) {
    // An open tray is shown at its rim, below the room its lid takes when it closes.
    engine::Bounds box = picture->bounds();
    const engine::GameObject* lid = tray->Find("Lid");
    const engine::GameObject* rim = tray->Find("Rim");
    if (rim && !(lid && lid->activeSelf())) {
      const float top = rim->position().y, bottom = box.min().y;
      box = engine::Bounds::FromMinMax({box.min().x, bottom, 0}, {box.max().x, top, 0});
    }
    const engine::Vec3 tip = moveArrow ? ShowBeside(box, Side::Above)
                                       : engine::Vec3{box.center.x, box.max().y + kGap, 0};
    previousPos = tip;
    return;
  }
  const engine::Vec3 p = point->position();
  previousPos = {p.x, p.y + 0.5f, 0};
  if (moveArrow) MoveArrow(previousPos);
}

engine::Vec3 StationTutorial::ShowBeside(const engine::Bounds& target, Side side, float y) {
  // The look's length with its bob, in world units: the side it stands on must hold it.
  float length = 0.8f + kBobHeight / kPixelsPerUnit;
  if (engine::GameObject* look = arrowObject->childCount() ? arrowObject->GetChild(0) : nullptr)
    if (const auto* rect = look->GetComponent<engine::UIRect>())
      length = (rect->size.y + kBobHeight) / kPixelsPerUnit;
  if (side == Side::Right && target.max().x + kGap + length > kPlayHalfWidth)
    side = Side::Left;
  else if (side == Side::Left && target.min().x - kGap - length < -kPlayHalfWidth)
    side = Side::Right;
  engine::Vec3 tip{target.center.x, target.max().y + kGap, 0};
  float degrees = 0;
  if (side == Side::Right) {
    tip = {target.max().x + kGap, y, 0};
    degrees = -90;
  } else if (side == Side::Left) {
    tip = {target.min().x - kGap, y, 0};
    degrees = 90;
  }
  MoveArrow(tip, degrees);
  return tip;
}

void StationTutorial::MoveArrow(engine::Vec3 to, float degrees) {
  arrowObject->SetPosition({to.x, to.y, 0});
  // Upright the look points down at its tip; turned a quarter it points across.
  arrowObject->SetLocalEulerAngles({0, 0, degrees});
}

// The arrow's look, its first child, bobs over the point the arrow shows until the tutorial
// ends.
void StationTutorial::Bob(bool up) {
  engine::GameObject* look =
      arrowObject && arrowObject->childCount() > 0 ? arrowObject->GetChild(0) : nullptr;
  if (!look) return;
  engine::Ref<StationTutorial> self = this;
  engine::Tweens::LocalMoveY(engine::Ref<engine::GameObject>(look), up ? kBobHeight : 0,
                             kBobSeconds)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([self, up] {
        if (self && self->Running()) self->Bob(!up);
      });
}

}  // namespace coalside
