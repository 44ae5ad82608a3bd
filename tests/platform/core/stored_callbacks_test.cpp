// Every kind of callback the engine stores past the call that gave it: held by its owner's
// handle, it runs while the owner lives and does nothing once the owner is destroyed (the
// sanitizer build checks that nothing reads the freed owner).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/ads/ad_event.hpp"
#include "platform/core/ref.hpp"
#include "platform/data/reflect.hpp"
#include "platform/net/http.hpp"
#include "platform/net/texture_download.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/click_event.hpp"
#include "support/test_world.hpp"

namespace engine {
namespace {

// The owner of the callbacks. Hearing writes a field of the owner, so that a call into a
// destroyed owner is a use after free for the sanitizer; `heard` counts for the test.
class CallbackOwner : public Behaviour {
  ENGINE_COMPONENT(CallbackOwner)
 public:
  static inline int heard = 0;
  int mine = 0;
  void Hear() { heard = ++mine; }
  void OnMouseUp() override { Hear(); }
};

}  // namespace

ENGINE_REGISTER(CallbackOwner) {}

namespace {

using testing_support::TestWorld;

// Delivers the network results waiting for the main thread.
void PollUntilDelivered() {
  for (int i = 0; i < 400 && Http::InFlight() > 0; ++i) {
    Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Http::Poll();
}

struct StoredCallback {
  const char* kind;
  // Stores a callback of `owner` that calls owner.Hear().
  std::function<void(TestWorld&, CallbackOwner& owner)> store;
  // Makes it due.
  std::function<void(TestWorld&)> fire;
};

// Stored between `store` and `fire` by the rows that keep the callback themselves.
ClickEvent g_click;
ads::AdEvent<> g_advert;
ads::AdEvent<const ads::Reward&> g_reward;

Routine HearLater(CallbackOwner& owner) {
  co_await Wait(0.2);
  owner.Hear();
}

const StoredCallback kStored[] = {
    {"button listener",
     [](TestWorld&, CallbackOwner& o) { g_click.AddListener(&o, [&o] { o.Hear(); }); },
     [](TestWorld&) { g_click.Invoke(); }},
    {"tween completion of another object",
     [](TestWorld& tw, CallbackOwner& o) {
       Ref<GameObject> moved = tw.world.CreateObject("Moved");
       Tweens::Move(moved, {1, 0, 0}, 0.2f).OnComplete(&o, [&o] { o.Hear(); });
     },
     [](TestWorld& tw) { tw.StepSeconds(0.5); }},
    {"delayed call", [](TestWorld&, CallbackOwner& o) { o.Invoke([&o] { o.Hear(); }, 0.2f); },
     [](TestWorld& tw) { tw.StepSeconds(0.5); }},
    {"routine", [](TestWorld&, CallbackOwner& o) { o.StartCoroutine(HearLater(o)); },
     [](TestWorld& tw) { tw.StepSeconds(0.5); }},
    {"advert event",
     [](TestWorld&, CallbackOwner& o) { g_advert += WhileAlive(&o, [&o] { o.Hear(); }); },
     [](TestWorld&) { g_advert.Raise("Test.OnAdLoaded"); }},
    {"advert reward",
     [](TestWorld&, CallbackOwner& o) {
       g_reward += WhileAlive(&o, [&o](const ads::Reward& r) {
         if (r.amount == 5) o.Hear();
       });
     },
     [](TestWorld&) {
       g_reward.Raise("Test.OnUserEarnedReward", ads::Reward{"coins", 5});
     }},
    {"network reply",
     [](TestWorld&, CallbackOwner& o) {
       Http::Get("ftp://127.0.0.1/", HttpKind::Text,
                 WhileAlive(&o, [&o](const HttpResponse&) { o.Hear(); }));
     },
     [](TestWorld&) { PollUntilDelivered(); }},
    {"picture download",
     [](TestWorld&, CallbackOwner& o) {
       TextureDownload::Get(
           "ftp://127.0.0.1/picture.png",
           WhileAlive(&o, [&o](const HttpResponse&, std::shared_ptr<Texture>) { o.Hear(); }));
     },
     [](TestWorld&) { PollUntilDelivered(); }},
    {"press on its collider",
     [](TestWorld& tw, CallbackOwner&) {
       tw.Press({0, 0});
       tw.Step();
     },
     [](TestWorld& tw) {
       tw.Release({0, 0});
       tw.Step();
     }},
};

TEST(StoredCallbacks, RunForALiveOwnerAndDoNothingOnceItIsGone) {
  for (const StoredCallback& c : kStored) {
    for (bool destroyed : {false, true}) {
      SCOPED_TRACE(std::string(c.kind) + (destroyed ? ", owner destroyed" : ", owner alive"));
      TestWorld tw;
      CallbackOwner::heard = 0;
      g_click.RemoveAllListeners();
      g_advert.Clear();
      g_reward.Clear();
      tw.LoadJson(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Owner", "components": [{"type": "BoxCollider2D"}, {"type": "CallbackOwner"}]}
      ]})");
      GameObject* holder = &tw.Get("Owner");
      CallbackOwner* owner = holder->GetComponent<CallbackOwner>();
      tw.Step();
      c.store(tw, *owner);
      if (destroyed) {
        // Gone before the next frame, whose start delivers network answers.
        tw.world.Destroy(holder);
        tw.world.FlushDestroyed();
        tw.Step();
      }
      c.fire(tw);
      EXPECT_EQ(CallbackOwner::heard, destroyed ? 0 : 1);
      EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
    }
  }
  Http::Shutdown();
}

}  // namespace
}  // namespace engine
