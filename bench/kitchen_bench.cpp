// The busiest kitchen frame: level 20's counter (barbecue and juice, every dish) with the extra
// burner and juicer bought, four customers waiting (two grill orders and two juices): meat
// cooking on two burner places, a glass being juiced in each juicer, every customer's patience
// running and an ingredient carried across the counter. The kitchen is set
// going with the pointer, the way a player does it; then each timed iteration is one headless
// frame of the game (no drawing device), so the figure is the game logic and the engine's frame
// around it. Target: <= 0.33 ms.
#include <benchmark/benchmark.h>
#include <cmath>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/input_script.hpp"
#include "app/level_launch.hpp"
#include "customers/character_controller.hpp"
#include "customers/character_manager.hpp"
#include "kitchen/grill/bbq_baker_and_attacher.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "kitchen/juice/glass_item_handler.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/core/world.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"
#include "services/saved_progress.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
constexpr double kStep = 1.0 / 60.0;

class BusyKitchen {
 public:
  int grilling = 0, juicing = 0, customers = 0;

  explicit BusyKitchen(uint64_t seed) {
    engine::Log::SetConsole(false);
    engine::Store::Instance().Close();  // in memory: nobody's progress is touched
    world_ = std::make_unique<engine::World>();
    engine::Random::Seed(seed);
    engine::SceneManager::SetWaitForBackgroundLoads(true);
    coalside::SelectionScene::ResetRecord();
    coalside::MainScript::isTutorial = false;
    engine::Time::SetTimeScale(1);
    using coalside::SavedProgress;
    SavedProgress::Set(coalside::keys::kIsBurnerPurchased, 1);
    SavedProgress::Set(coalside::keys::kIsJuicerPurchased, 1);
    std::string error;
    if (!coalside::LaunchLevel(20, error)) throw std::runtime_error(error);
    engine::SceneManager::LoadScene("3.GamePlayScene");
    Step(0.8);
    Vec2 play;
    if (!coalside::ScreenCentreOfPath("Canvas/StartingPage/PlayButton", play))
      throw std::runtime_error("no play button");
    Tap(play, true);
    Step(1.0);
    auto& flow = *coalside::CharacterManager::instance;
    for (int tries = 0; tries < 8 && !flow.FreeSeats().empty(); ++tries) {
      flow.sendNextCharacterToFront();
      Step(0.5);
    }
    for (int i = 0; i < 600 && Waiting().size() < 4; ++i) world_->Step(kStep);
    customers = static_cast<int>(Waiting().size());
    for (int seat : Waiting()) StartDish(seat);
    // Something in the hand for the whole measurement: a copy from a dispenser.
    if (GameObject* basket = world_->FindPath("Kitchen/BBQSection/BreadBasket")) {
      held_ = Flat(basket->position());
      engine::Input::Queue({engine::Input::EventType::Down, Screen(held_)});
      world_->Step(kStep);
    }
    engine::Log::SetConsole(true);
  }

  // One frame with the pointer held and moving a little.
  void Frame() {
    sway_ = -sway_;
    engine::Input::Queue({engine::Input::EventType::Move, Screen(held_ + Vec2{sway_, 0.3f})});
    world_->Step(kStep);
  }

 private:
  static Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }
  static Vec2 Screen(Vec2 w) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
  }
  static Vec2 SpriteCentre(GameObject& o) {
    auto* s = o.GetComponent<engine::SpriteRenderer>();
    return s ? Flat(s->bounds().center) : Flat(o.position());
  }
  void Step(double seconds) {
    for (long i = 0; i < std::lround(seconds / kStep); ++i) world_->Step(kStep);
  }
  void Tap(Vec2 at, bool screen = false) {
    Vec2 p = screen ? at : Screen(at);
    engine::Input::Queue({engine::Input::EventType::Down, p});
    engine::Input::Queue({engine::Input::EventType::Up, p});
    world_->Step(kStep);
  }
  void Drag(Vec2 from, Vec2 to) {
    engine::Input::Queue({engine::Input::EventType::Down, Screen(from)});
    world_->Step(kStep);
    for (int k = 1; k <= 6; ++k) {
      engine::Input::Queue(
          {engine::Input::EventType::Move, Screen(from + (to - from) * (k / 6.0f))});
      world_->Step(kStep);
    }
    engine::Input::Queue({engine::Input::EventType::Up, Screen(to)});
    world_->Step(kStep);
  }

  std::vector<int> Waiting() {
    std::vector<int> seats;
    for (int i = 0; i < 4; ++i) {
      GameObject* seat = world_->FindPath("Seats/Seat" + std::to_string(i));
      if (!seat || seat->childCount() == 0) continue;
      auto* c = seat->GetChild(0)->GetComponent<coalside::CharacterController>();
      if (c && c->timeStart && c->customerReachedToTheLocation && !c->customerGoingHome)
        seats.push_back(i);
    }
    return seats;
  }

  GameObject* TrayOf(int seat) {
    GameObject* point = world_->FindPath("TrayPoints/TrayPoint" + std::to_string(seat));
    return point && point->childCount() ? point->GetChild(0) : nullptr;
  }

  // Meat onto a free burner place; or the glass filled and onto a free juicer.
  void StartDish(int seat) {
    GameObject* tray = TrayOf(seat);
    if (!tray) return;
    auto* m = tray->GetComponent<coalside::TrayManager>();
    if (!m || !m->activeObject) return;
    if (auto* meat = m->activeObject->GetComponentInChildren<coalside::BBQBakerAndAttacher>()) {
      for (auto& place : meat->arrayOfCookingArea)
        if (place && place->childCount() == 0 && place->parent()->activeInHierarchy()) {
          Drag(SpriteCentre(*meat->gameObject()), Flat(place->position()));
          grilling += meat->isPlacedToBurner;
          return;
        }
    }
    if (auto* glass = m->activeObject->GetComponentInChildren<coalside::GlassItemHandler>()) {
      for (auto& part : glass->arrayOfGlassElements)
        if (part) part->SetActive(true);  // what the fruit and ice dispensers show
      world_->Step(kStep);
      for (auto& area : glass->arrayOfArea)
        if (area && area->gameObject()->activeInHierarchy() &&
            area->gameObject()->childCount() == 2) {
          Drag(SpriteCentre(*glass->gameObject()), SpriteCentre(*area->gameObject()));
          juicing += glass->gameObject()->parent() == area->gameObject();
          return;
        }
    }
  }

  std::unique_ptr<engine::World> world_;
  Vec2 held_{0, 0};
  float sway_ = 0.05f;
};

// Each kitchen runs 240 frames (4 s: the juicers and burners stay busy) before a fresh one is
// set up outside the timing.
void BM_BusiestKitchenFrame(benchmark::State& state) {
  std::unique_ptr<BusyKitchen> kitchen;
  int frames = 0;
  uint64_t seed = 1;
  int grilling = 0, juicing = 0, customers = 0, kitchens = 0;
  for (auto _ : state) {
    if (!kitchen || frames == 240) {
      state.PauseTiming();
      // A kitchen whose four orders keep both juicers and two burner places going.
      for (int tries = 0; tries < 50; ++tries) {
        kitchen.reset();
        kitchen = std::make_unique<BusyKitchen>(seed++);
        if (kitchen->grilling == 2 && kitchen->juicing == 2) break;
      }
      grilling += kitchen->grilling;
      juicing += kitchen->juicing;
      customers += kitchen->customers;
      ++kitchens;
      frames = 0;
      state.ResumeTiming();
    }
    kitchen->Frame();
    ++frames;
  }
  state.counters["customers"] = static_cast<double>(customers) / kitchens;
  state.counters["grilling"] = static_cast<double>(grilling) / kitchens;
  state.counters["juicing"] = static_cast<double>(juicing) / kitchens;
  state.SetLabel("headless frame; target <= 330 us");
}
BENCHMARK(BM_BusiestKitchenFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
