/*
 * Checks the two kinds of calls a button click makes: those read from scene JSON, which name a
 * target object, component and method, and listeners added in code. The fixture puts a
 * method-bearing component on a Controller object and reads JSON straight into a button's onClick
 * field, without loading a scene. Mistakes in the JSON are thrown while reading; failures during a
 * click are only logged. Later tests cover copied buttons and listeners whose owner has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/reflect.hpp"
#include "platform/sys/log.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace engine {
namespace {

// What a button in a scene file calls.
class ClickCounter : public Behaviour {
  ENGINE_COMPONENT(ClickCounter)
 public:
  int total = 0;
  void Add(int amount) { total += amount; }
  void Boom() { throw std::runtime_error("kaput"); }
};

}  // namespace

ENGINE_REGISTER(ClickCounter) {
  // The JSON finds methods by these strings, so they have to match the names used in the tests
  // below.
  f.Method("Add", &ClickCounter::Add).Method("Boom", &ClickCounter::Boom);
}

namespace {

class ClickEventTest : public testing::UIFixture {
 protected:
  ClickEventTest() {
    controller = world.CreateObject("Controller");
    counter = controller->AddComponent<ClickCounter>();
    controller->AddComponent<Image>();  // something without methods, for the bad cases
    button = AddButton("Play", {0, 0}, {200, 100}, &runtimeClicks);
  }
  void Read(Button* b, const nlohmann::json& onClick) {
    testing::PathContext ctx;
    // Goes through the field's reflected reader. The last argument is the path that errors are
    // reported under, which is why the expected paths begin with /onClick.
    Button::StaticType().FindField("onClick")->read(*b, onClick, ctx, "/onClick");
  }
  GameObject* controller;
  ClickCounter* counter;
  Button* button;
  int runtimeClicks = 0;
};

TEST_F(ClickEventTest, FileCallRunsTheNamedMethodWithItsArgumentBeforeListeners) {
  Read(button, nlohmann::json::parse(
                   R"([{"target": "Controller", "component": "ClickCounter", "method": "Add",
                        "argument": 50}])"));
  // The check runs inside the click: it holds only if the file's call has already added its 50.
  // The listener is cleared before the second click, when the total would be 100.
  button->onClick.AddListener([&] { EXPECT_EQ(counter->total, 50); });
  Press({480, 320});
  Release({480, 320});
  EXPECT_EQ(counter->total, 50);
  EXPECT_EQ(runtimeClicks, 1);
  // Clearing the listeners keeps the file's call.
  button->onClick.RemoveAllListeners();
  button->Click();
  EXPECT_EQ(counter->total, 100);
  EXPECT_EQ(runtimeClicks, 1);
}

TEST_F(ClickEventTest, BadCallsAreRefusedAtLoadWithTheirPath) {
  // The path points at the part that failed to resolve. An object that exists but lacks the
  // component, such as Canvas, is reported at target, while an unknown component type is reported
  // at component.
  struct Case {
    const char* json;
    const char* path;
  } cases[] = {
      {R"([{"target": "Controller", "component": "Nope", "method": "Add"}])",
       "/onClick/0/component"},
      {R"([{"target": "Controller", "component": "ClickCounter", "method": "Nope"}])",
       "/onClick/0/method"},
      {R"([{"target": "Canvas", "component": "ClickCounter", "method": "Add"}])",
       "/onClick/0/target"},
      {R"([{"target": "Missing", "component": "ClickCounter", "method": "Add"}])",
       "/onClick/0/target"},
      {R"([{"component": "ClickCounter", "method": "Add"}])", "/onClick/0/target"},
      {R"(["Controller"])", "/onClick/0"},
      {R"({"target": "Controller"})", "/onClick"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Read(button, nlohmann::json::parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.jsonPath(), c.path);
    }
  }
}

TEST_F(ClickEventTest, FailuresAtCallTimeAreLoggedNotThrown) {
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Error) errors.push_back(m);
  });
  Read(button, nlohmann::json::parse(
                   R"([{"target": "Controller", "component": "ClickCounter", "method": "Boom"},
                       {"target": "Controller", "component": "ClickCounter", "method": "Add",
                        "argument": 1}])"));
  button->Click();
  world.Destroy(counter);
  world.FlushDestroyed();
  button->Click();
  world.Destroy(controller);
  world.FlushDestroyed();
  button->Click();
  Log::RemoveSink(sink);
  EXPECT_EQ(runtimeClicks, 3);
  // The first click logs one error, from Boom, while Add succeeds. With the component gone both
  // calls fail, giving entries 1 and 2; with the whole object gone both fail again, giving 3 and
  // 4. That makes 1 + 2 + 2 = 5.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("ClickCounter.Boom: kaput"), std::string::npos);
  EXPECT_NE(errors[1].find("has no ClickCounter.Boom"), std::string::npos);
  EXPECT_NE(errors[3].find("is gone"), std::string::npos);
}

TEST_F(ClickEventTest, CopiedButtonCallsIntoItsOwnCopy) {
  GameObject* panel = world.CreateObject("Panel", canvas);
  panel->AddComponent<ClickCounter>();
  GameObject* ok = AddUI("Ok", {0, 0}, {100, 50}, panel);
  ok->AddComponent<Image>();
  Button* b = ok->AddComponent<Button>();
  Read(b, nlohmann::json::parse(
              R"([{"target": "Canvas/Panel", "component": "ClickCounter", "method": "Add",
                   "argument": 7}])"));
  b->onClick.AddListener([] {});
  // The button's target lies inside the copied panel, so the copy's call must be pointed at the
  // copied panel. The listener added in code is not carried over.
  GameObject* copy = world.Instantiate(panel, canvas);
  Button* copied = copy->Find("Ok")->GetComponent<Button>();
  EXPECT_EQ(copied->onClick.listenerCount(), 0u);
  copied->Click();
  EXPECT_EQ(copy->GetComponent<ClickCounter>()->total, 7);
  EXPECT_EQ(panel->GetComponent<ClickCounter>()->total, 0);
}

// A listener held by its owner's handle does nothing once the owner is gone, also when an
// earlier listener of the same click destroys it; one without an owner always runs.
TEST_F(ClickEventTest, ListenerOfADestroyedOwnerDoesNothing) {
  GameObject* ok = AddUI("Ok", {0, 0}, {100, 50});
  ok->AddComponent<Image>();
  Button* b = ok->AddComponent<Button>();
  GameObject* holder = world.CreateObject("Holder");
  ClickCounter* owner = holder->AddComponent<ClickCounter>();
  int free = 0;
  // The lambda holds a plain pointer, so it is the owner passed first that keeps it from running
  // after the holder is destroyed.
  b->onClick.AddListener(owner, [owner] { owner->Add(1); });
  b->onClick.AddListener([&] { ++free; });
  b->Click();
  EXPECT_EQ(owner->total, 1);
  world.Destroy(holder);
  world.FlushDestroyed();
  b->Click();
  EXPECT_EQ(free, 2) << "the owner-less listener still runs";

  GameObject* second = world.CreateObject("Second");
  ClickCounter* other = second->AddComponent<ClickCounter>();
  b->onClick.RemoveAllListeners();
  // Destroying and flushing inside the listener removes the next listener's owner in the middle of
  // the click. Owners therefore have to be checked just before each call, not once at the start.
  // This listener also destroys its own owner while it is running.
  b->onClick.AddListener(second, [&world = world, second] {
    world.Destroy(second);
    world.FlushDestroyed();
  });
  b->onClick.AddListener(other, [other] { other->Add(1); });
  b->Click();
  SUCCEED() << "no read of the destroyed owner (the sanitizer build checks it)";
}

}  // namespace
}  // namespace engine
