#include "app/autoplay_bot.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "app/found_objects.hpp"
#include "customers/character_manager.hpp"
#include "level/progress/selection_scene.hpp"
#include "level/scene_time_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

using engine::GameObject;

namespace {

GameObject* Find(const std::string& path) {
  return FindKept(path);
}

bool Shown(GameObject* o) {
  return o && o->activeInHierarchy();
}

// A page that has popped up to full size.
bool Opened(GameObject* page) {
  return Shown(page) && page->localScale().x >= 0.79f;
}

// A shown button that takes presses.
bool Pressable(GameObject* o) {
  if (!Shown(o)) return false;
  auto* b = o->GetComponent<engine::Button>();
  return b && b->interactable;
}

// The first shown, pressable button of this name in the subtree.
GameObject* PressableNamed(GameObject* root, const std::string& name) {
  if (!Shown(root)) return nullptr;
  if (root->name == name && Pressable(root)) return root;
  for (auto& child : root->children())
    if (GameObject* found = PressableNamed(child.get(), name)) return found;
  return nullptr;
}

int TextNumber(const std::string& path) {
  GameObject* o = Find(path);
  auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  if (!t) return 0;
  // The number in the text, whatever label comes before it ("Coins: 70").
  const std::string& s = t->text;
  size_t at = s.find_first_of("-0123456789");
  while (at != std::string::npos && s[at] == '-' &&
         (at + 1 >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at + 1]))))
    at = s.find_first_of("-0123456789", at + 1);
  return at == std::string::npos ? 0 : std::atoi(s.c_str() + at);
}

// On screen: inside what the screen shows (a corner button moves out with a wide screen).
bool OnScreen(GameObject* o) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  engine::Vec3 s = cam->WorldToScreenPoint(engine::UI::WorldCenter(o));
  const engine::Rect v = engine::Screen::Visible();
  return s.x >= v.x && s.y >= v.y && s.x <= v.x + v.w && s.y <= v.y + v.h;
}

// Pointer positions kept for the path: a second and a half of frames.
constexpr size_t kTrailLength = 90;

}  // namespace

engine::Vec2 InputHandDevice::Queue(int type, engine::Vec2 world) {
  engine::Camera* cam = engine::Camera::main();
  engine::Vec3 s =
      cam ? cam->WorldToScreenPoint({world.x, world.y, 0}) : engine::Vec3{world.x, world.y, 0};
  engine::Vec2 screen{s.x, s.y};
  engine::Input::Queue({static_cast<engine::Input::EventType>(type), screen});
  trail_.push_back(screen);
  if (trail_.size() > kTrailLength) trail_.pop_front();
  return screen;
}

void InputHandDevice::Press(engine::Vec2 w) {
  Queue(static_cast<int>(engine::Input::EventType::Down), w);
}
void InputHandDevice::MoveTo(engine::Vec2 w) {
  Queue(static_cast<int>(engine::Input::EventType::Move), w);
}
void InputHandDevice::Release(engine::Vec2 w) {
  Queue(static_cast<int>(engine::Input::EventType::Up), w);
}

void InputHandDevice::DrawTrail() const {
  const float n = static_cast<float>(trail_.size());
  float i = 0;
  for (engine::Vec2 p : trail_) {
    const float fade = ++i / n;
    const float size = 4 + 6 * fade;
    // Screen space has y up; the GUI's rectangles have y down.
    engine::GUI::DrawTexture({p.x - size / 2, engine::Screen::height - p.y - size / 2, size, size},
                             nullptr, engine::Color{1.0f, 0.35f, 0.1f, 0.25f + 0.65f * fade});
  }
}

HandPace AutoplayBot::PaceOf(const Options& o) {
  if (o.hand)
    if (auto pace = PersonHand(*o.hand, o.seed.value_or(1))) return *pace;
  return PaceFor(o.botSpeed.value_or(kDefaultActionGap));
}

AutoplayBot::AutoplayBot(HandDevice& device, HandPace pace) : hand_(device, pace) {
  // A wait in the kitchen gives up as soon as the level's page comes up or a tutorial shows.
  hand_.SetInterrupt([this] { return LevelOver() || TutorialControl() != nullptr; });
}

GameObject* AutoplayBot::TutorialControl() {
  GameObject* canvas = Find("Canvas");
  if (!canvas) return nullptr;
  for (auto& child : canvas->children()) {
    const std::string& name = child->name;
    if (!Shown(child.get()) || name.size() < 8 || name.compare(name.size() - 8, 8, "Tutorial") != 0)
      continue;
    // A person's hand reads the panels, taps Next where it is offered and does what a panel
    // asks; the machine-paced one skips.
    static constexpr const char* kSkipping[] = {"Skip", "Next", "GotIt"};
    static constexpr const char* kReading[] = {"Next", "GotIt"};
    const bool reads = hand_.pace().decide > 0;
    for (const char* control :
         reads ? std::span<const char* const>(kReading) : std::span<const char* const>(kSkipping))
      if (GameObject* found = PressableNamed(child.get(), control)) return found;
  }
  return nullptr;
}

bool AutoplayBot::LevelOver() {
  return Opened(Find("Canvas/WinningPage")) || Opened(Find("Canvas/LosingPage"));
}

void AutoplayBot::Report() {
  const bool won = Opened(Find("Canvas/WinningPage"));
  float left = 0;
  for (auto* timer : engine::World::Current().FindObjectsOfType<SceneTimeManager>())
    left = timer->remaining();
  const int served =
      CharacterManager::instance ? CharacterManager::instance->numberOfCustomerServed : 0;
  char line[256];
  std::snprintf(line, sizeof line,
                "autoplay: level %d %s coins %d target %d time-left %.1f served %d of %d thrown %d",
                SelectionScene::selectedLevelNumber, won ? "won" : "lost",
                won ? TextNumber("Canvas/WinningPage/LevelCashText")
                    : TextNumber("Canvas/StatusBar/CoinsPanel/CoinsText"),
                SelectionScene::TargetCoinsForThisLevel, std::max(0.0, static_cast<double>(left)),
                served, SelectionScene::numberOfCharacterApears, hand_.thrown());
  report_ = line;
  engine::Log::Info(report_);
}

bool AutoplayBot::ShopForUpgrades(int nextLevel) {
  auto& h = hand_;
  GameObject* cart = Find("HUD/ShopButton");
  GameObject* popup = Find("HUD/Shop/PopUp");
  if (!Pressable(cart) || !popup) return false;
  // The first row of the order not bought yet, and its price as the shop shows it.
  const std::string page = "HUD/Shop/PopUp/UpgradesPage/";
  auto buyButton = [&]() -> std::pair<std::string, GameObject*> {
    for (const char* row : kBuyingOrder)
      if (GameObject* buy = Find(page + row + "/Buy"); buy) {
        auto* b = buy->GetComponent<engine::Button>();
        if (b && b->interactable) return {row, buy};
      }
    return {"", nullptr};
  };
  auto [row, buy] = buyButton();
  if (!buy) return false;
  const int price = TextNumber(page + row + "/Buy/Price/Amount");
  const int coins = TextNumber("HUD/CoinsPanel/CoinsText");
  if (price <= 0 || coins < price) return false;
  h.Pause(h.pace().reaction);
  h.Tap(*cart);
  h.Pause(1.0);
  bool bought = false;
  if (GameObject* tab = Find("HUD/Shop/PopUp/UpgradesTab"); Pressable(tab)) {
    h.Tap(*tab);
    h.Pause(0.3);
  }
  if (GameObject* again = Find(page + row + "/Buy"); Pressable(again)) {
    h.Tap(*again);
    h.Pause(0.5);
    auto* b = again->GetComponent<engine::Button>();
    if (b && !b->interactable) {
      bought = true;
      char line[160];
      std::snprintf(line, sizeof line, "autoplay: bought %s for %d before level %d", row.c_str(),
                    price, nextLevel);
      engine::Log::Info(line);
    }
  }
  if (GameObject* close = Find("HUD/Shop/PopUp/CloseButton"); Pressable(close)) h.Tap(*close);
  h.Pause(0.8);
  return bought;
}

void AutoplayBot::InMenus() {
  auto& h = hand_;
  // The rate-us question stops the menus until it is answered: put off, as most players do.
  for (const char* later : {"HUD/RateUsPopUp/LaterButton", "Canvas/RateUsPopUp/LaterButton"})
    if (GameObject* button = Find(later); Pressable(button) && Opened(button->parent())) {
      h.Pause(h.pace().reaction);
      h.Tap(*button);
      return;
    }
  if (GameObject* play = Find("Canvas/PlayButton"); Pressable(play)) {
    h.Pause(h.pace().reaction);
    h.Tap(*play);
    return;
  }
  // The selection screen: the highest open level on this page, else the page above.
  GameObject* levels = Find("Levels");
  if (levels) {
    GameObject* best = nullptr;
    int bestNumber = 0, highestOpen = 0;
    bool higherElsewhere = false;
    for (auto& b : levels->children()) {
      if (b->name.rfind("Level", 0) != 0) continue;
      const int n = std::atoi(b->name.c_str() + 5);
      lastLevel_ = std::max(lastLevel_, n);
      if (!Pressable(b.get())) continue;
      highestOpen = std::max(highestOpen, n);
      if (!OnScreen(b.get())) {
        higherElsewhere |= n > bestNumber;
        continue;
      }
      if (n > bestNumber) best = b.get(), bestNumber = n;
    }
    // Upgrades first, each as soon as the balance covers it.
    if (highestOpen > 0 && ShopForUpgrades(highestOpen)) return;
    GameObject* up = Find("HUD/NextButton");
    if (higherElsewhere && Pressable(up) && OnScreen(Find("Levels/Level1"))) {
      h.Tap(*up);
      h.Pause(1.2);
      return;
    }
    if (best) {
      h.Tap(*best);
      h.Pause(1);
      return;
    }
  }
  h.Pause(0.25);
}

void AutoplayBot::Run(bool oneLevel) {
  auto& h = hand_;
  while (!h.over()) {
    // An advert on the way into a level is closed as a player closes it.
    if (GameObject* close = Find("TestAds/Interstitial/Close"); Pressable(close)) {
      h.Pause(h.pace().reaction);
      h.Tap(*close);
      continue;
    }
    GameObject* start = Find("Canvas/StartingPage");
    if (!start) {
      InMenus();
      continue;
    }
    if (LevelOver()) {
      GameObject* page = Opened(Find("Canvas/WinningPage")) ? Find("Canvas/WinningPage")
                                                            : Find("Canvas/LosingPage");
      if (reportedPage_.get() != page) {
        // The page's numbers settle while it pops up.
        h.Pause(0.5);
        reportedPage_ = page;
        Report();
        if (oneLevel) return;
        // Played from the menus: the campaign is over with its last level won.
        if (page == Find("Canvas/WinningPage") && lastLevel_ > 0 &&
            SelectionScene::selectedLevelNumber >= lastLevel_)
          return;
      }
      GameObject* next = Find("Canvas/WinningPage/NextButton");
      if (!Pressable(next)) next = Find("Canvas/LosingPage/YesButton");
      if (Pressable(next) && Opened(next->parent())) h.Tap(*next);
      h.Pause(0.5);
      continue;
    }
    if (GameObject* play = Find("Canvas/StartingPage/PlayButton");
        Opened(start) && Pressable(play)) {
      if (startedLevel_.get() != start) {
        startedLevel_ = start;
        engine::Log::Info("autoplay: level " + std::to_string(SelectionScene::selectedLevelNumber) +
                          " start coins " + std::to_string(SavedProgress::Get(keys::kCoins)));
      }
      h.Pause(h.pace().reaction);
      h.Tap(*play);
      continue;
    }
    if (GameObject* control = TutorialControl()) {
      // A panel to read: a moment for its two lines, more for a slower reader.
      h.Pause(h.pace().reaction + 2 * h.pace().decide);
      h.Tap(*control);
      continue;
    }
    // Nothing to finish yet: the stations are watched while the frame goes by.
    try {
      if (h.ServeNext(0.5) < 0) h.Wait([] { return false; }, 1.0 / 60);
    } catch (const std::exception& e) {
      // A slip of the bot's own never takes the game down with it.
      engine::Log::Warning(std::string("autoplay: ") + e.what());
      h.Pause(1.0 / 60);
    }
  }
}

}  // namespace coalside
