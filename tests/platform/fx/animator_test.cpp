/*
 * Checks the Animator by loading small scenes from JSON, stepping the test world in quarter
 * seconds and reading the poses written to the objects. Load builds the same Thing, Lid and Shine
 * hierarchy around whatever animator JSON a test passes and points the fixture at the new objects.
 * Many tests share the two states of MoveAndOther, whose x ranges do not overlap, so a position
 * also tells which state wrote it. The asset cache and the time scale are global, so the fixture
 * resets them for the next test.
 */
#include "platform/fx/animator.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/data/temp_assets.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/time/time.hpp"
#include "support/test_world.hpp"

namespace engine {
namespace {

using testing::TempAssets;

// One scene object "Thing" with an animator whose component JSON is given, a child "Lid" with
// a sprite renderer and a grandchild "Lid/Shine".
class AnimatorTest : public ::testing::Test {
 protected:
  // The assets member is already constructed here, so its folder is the asset root. Clearing the
  // cache first keeps sprites cached under another root out of this test.
  AnimatorTest() {
    Assets::ClearCache();
    assets.Write("art/sprites.json",
                 R"({"sprites": {"cup": {"file": "cup.png"}, "lid": {"file": "lid.png"}}})");
    assets.Write("art/cup.png", TempAssets::Png(4, 4));
    assets.Write("art/lid.png", TempAssets::Png(8, 4));
  }
  ~AnimatorTest() override {
    Time::SetTimeScale(1);
    Assets::ClearCache();
  }

  // Splices the animator into the scene text, loads it and returns the new component. thing and
  // lid are looked up again on each call because some tests load several scenes in a row. Thing
  // starts at z 5 so that a test can tell whether two-number position keys touch z.
  Animator* Load(const std::string& animatorJson, const std::string& lidExtra = "") {
    tw.LoadJson(R"({"objects": [{"name": "Thing", "position": [0, 0, 5],
        "components": [)" +
                animatorJson + R"(],
        "children": [{"name": "Lid", "components": [{"type": "SpriteRenderer", "sprite": "cup"}],
                      "children": [{"name": "Shine"}])" +
                lidExtra + R"(}]}]})");
    thing = tw.world.FindPath("Thing");
    lid = thing->FindPath("Lid");
    return thing->GetComponent<Animator>();
  }
  void Step(double seconds) { tw.world.Step(seconds); }
  // Counts matching warning lines instead of answering yes or no, so a test can demand exactly
  // one.
  int Warnings(const std::string& part) const {
    int n = 0;
    for (const std::string& line : tw.log())
      if (line.rfind("W ", 0) == 0 && line.find(part) != std::string::npos) ++n;
    return n;
  }

  // Members are destroyed in reverse order, so the world goes before the asset folder it loaded
  // from.
  TempAssets assets;
  testing_support::TestWorld tw;
  // Not owned; both refer to the scene of the latest Load.
  GameObject* thing = nullptr;
  GameObject* lid = nullptr;
};

// A state "Move" driving x of Thing from 0 to 1 over a second, and a state "Other".
std::string MoveAndOther(bool loop, float speed = 1, const std::string& extra = "") {
  // Move gives no length, so it lasts until its last key at 1 s. Other runs x from 5 to 6. The
  // extra text lands right after the states array and therefore has to begin with a comma.
  return R"({"type": "Animator", "states": [
      {"name": "Move", "loop": )" +
         std::string(loop ? "true" : "false") + R"(, "speed": )" + std::to_string(speed) +
         R"(, "tracks": [{"property": "localPosition", "keys": [[0, [0, 0]], [1, [1, 0]]]}]},
      {"name": "Other", "length": 1, "tracks": [{"property": "localPosition", "keys": [[0, [5, 5]], [1, [6, 5]]]}]}
    ])" + extra +
         "}";
}

TEST_F(AnimatorTest, KeysInterpolateNumbersAndStepSpritesAndActive) {
  Animator* a = Load(R"({"type": "Animator", "states": [{"name": "Open", "tracks": [
      {"property": "localPosition", "keys": [[0, [0, 0]], [1, [2, 4]]]},
      {"path": "Lid", "property": "scale", "keys": [[0, 1], [0.5, 2], [1, 0]]},
      {"path": "Lid", "property": "rotation", "keys": [[0, 0], [1, 90]]},
      {"path": "Lid", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, "#ffffff00"]]},
      {"path": "Lid", "property": "sprite", "keys": [[0, "cup"], [0.5, "lid"]]},
      {"path": "Lid/Shine", "property": "active", "keys": [[0, true], [0.75, false]]}]}]})");
  ASSERT_NE(a, nullptr);
  // Each track works between its own neighbouring keys. At 0.75 s the scale is halfway from 2 (at
  // 0.5) to 0 (at 1), so 1, while x is three quarters of 2, so 1.5. Sprite and active do not
  // blend: they keep the earlier key and switch exactly when the next key's time is reached, as
  // the lid sprite does at 0.5 s.
  struct Row {
    float x, y, scale, rotation, alpha;
    const char* sprite;
    bool shineActive;
  };
  // Poses after each quarter second; past the last key everything holds.
  const Row rows[] = {
      {0.5f, 1, 1.5f, 22.5f, 0.75f, "cup", true},
      {1, 2, 2, 45, 0.5f, "lid", true},
      {1.5f, 3, 1, 67.5f, 0.25f, "lid", false},
      {2, 4, 0, 90, 0, "lid", false},
      {2, 4, 0, 90, 0, "lid", false},
  };
  auto* sr = lid->GetComponent<SpriteRenderer>();
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("after " + std::to_string(0.25 * (i + 1)) + " s");
    Step(0.25);
    const Row& r = rows[i];
    EXPECT_FLOAT_EQ(thing->localPosition().x, r.x);
    EXPECT_FLOAT_EQ(thing->localPosition().y, r.y);
    EXPECT_FLOAT_EQ(thing->localPosition().z, 5) << "[x, y] keys leave z alone";
    EXPECT_FLOAT_EQ(lid->localScale().x, r.scale);
    // A single number scales uniformly, so z follows x.
    EXPECT_FLOAT_EQ(lid->localScale().z, r.scale);
    EXPECT_FLOAT_EQ(lid->localEulerAngles().z, r.rotation);
    EXPECT_FLOAT_EQ(sr->color.a, r.alpha);
    EXPECT_EQ(sr->sprite.name, r.sprite);
    EXPECT_EQ(lid->FindPath("Shine")->activeSelf(), r.shineActive);
  }
  // A state that has run out stays current when no transition leads away from it.
  EXPECT_EQ(a->currentStateName(), "Open");
}

TEST_F(AnimatorTest, LoopingStatesWrapAndOthersHoldTheirLastKey) {
  struct Case {
    bool loop;
    float speed;
    int quarterSteps;
    float x;
  };
  // Position equals seconds times speed, then wrapped or held. Five steps are 1.25 s: looping
  // gives 0.25, holding gives 1. Three steps at speed 2 reach 1.5, so 0.5 or 1. Exactly at the
  // end, after four steps, a loop already reads 0 and not 1. Speed 0 never leaves the first key.
  const Case cases[] = {
      {true, 1, 5, 0.25f}, {false, 1, 5, 1}, {true, 1, 4, 0}, {false, 1, 4, 1},
      {true, 2, 3, 0.5f},  {false, 2, 3, 1}, {true, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loop ? "loop" : "clamp") + " speed " + std::to_string(c.speed) +
                 " steps " + std::to_string(c.quarterSteps));
    Load(MoveAndOther(c.loop, c.speed));
    for (int i = 0; i < c.quarterSteps; ++i) Step(0.25);
    EXPECT_FLOAT_EQ(thing->localPosition().x, c.x);
  }
}

TEST_F(AnimatorTest, PlayingThePlayingStateContinuesAndAnotherStartsFromZero) {
  Animator* a = Load(MoveAndOther(false));
  Step(0.25);
  a->Play("Move");  // already playing: keeps its time
  Step(0.25);
  // Two quarters add up to 0.5; a restart by the second Play would give 0.25.
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0.5f);
  a->Play("Other");
  Step(0.25);
  EXPECT_EQ(a->currentStateName(), "Other");
  // After Play the next step counts in full for the new state, so x is a quarter of the way from 5
  // to 6.
  EXPECT_FLOAT_EQ(thing->localPosition().x, 5.25f);
  a->Play("Move");  // back again: from the start
  Step(0.25);
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0.25f);
}

TEST_F(AnimatorTest, TransitionsFollowFlagsAndExitTimes) {
  struct Case {
    const char* name;
    const char* transitions;
    int setDoneBeforeStep;            // -1: never
    std::vector<std::string> states;  // after each quarter second
  };
  // A condition without a value asks for true, as the "any" case shows by waiting until Done is
  // set. With both a flag and an exit time, both must hold: Done is set before the first step, but
  // the change comes at 0.5 s, in the second. An exit time of 1 is met in the fourth step even
  // though Move loops. A condition that matches the parameter's default fires in the first step.
  const Case cases[] = {
      {"flag from the state",
       R"([{"from": "Move", "to": "Other",
          "conditions": [{"param": "Done", "value": true}]}])",
       1,
       {"Move", "Other", "Other", "Other"}},
      {"flag from any state",
       R"([{"from": "any", "to": "Other",
          "conditions": [{"param": "Done"}]}])",
       2,
       {"Move", "Move", "Other", "Other"}},
      {"exit time only",
       R"([{"from": "Move", "to": "Other", "exitTime": 1}])",
       -1,
       {"Move", "Move", "Move", "Other"}},
      {"flag and exit time",
       R"([{"from": "Move", "to": "Other", "exitTime": 0.5,
          "conditions": [{"param": "Done", "value": true}]}])",
       0,
       {"Move", "Other", "Other", "Other"}},
      {"flag at its default",
       R"([{"from": "Move", "to": "Other",
          "conditions": [{"param": "Done", "value": false}]}])",
       -1,
       {"Other", "Other", "Other", "Other"}},
      {"other state's flag",
       R"([{"from": "Other", "to": "Move",
          "conditions": [{"param": "Done", "value": true}]}])",
       0,
       {"Move", "Move", "Move", "Move"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = Load(MoveAndOther(
        true, 1,
        std::string(R"(, "parameters": {"Done": false}, "transitions": )") + c.transitions));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
      // Set before the step, so the transition is taken in that same step.
      if (i == c.setDoneBeforeStep) a->SetBool("Done", true);
      Step(0.25);
      seen.push_back(a->currentStateName());
    }
    EXPECT_EQ(seen, c.states);
    // Taking a transition does not reset the flag.
    EXPECT_EQ(a->GetBool("Done"), c.setDoneBeforeStep >= 0);
  }
  // The new state starts at 0 in the pass that takes the transition.
  Animator* a = Load(MoveAndOther(true, 1,
                                  R"(, "parameters": {"Done": true}, "transitions": [
      {"from": "Move", "to": "Other", "conditions": [{"param": "Done"}]}])"));
  Step(0.25);
  EXPECT_EQ(a->currentStateName(), "Other");
  // Unlike after Play, the step that takes the transition shows the new state's first key: 5, not
  // 5.25.
  EXPECT_FLOAT_EQ(thing->localPosition().x, 5);
}

TEST_F(AnimatorTest, DisabledHiddenOrTimeFrozenAnimatorsHoldTheirPose) {
  enum class Freeze { Disabled, Hidden, TimeScaleZero };
  for (Freeze how : {Freeze::Disabled, Freeze::Hidden, Freeze::TimeScaleZero}) {
    SCOPED_TRACE(static_cast<int>(how));
    Animator* a = Load(MoveAndOther(false));
    Step(0.25);
    switch (how) {
      case Freeze::Disabled:
        a->SetEnabled(false);
        break;
      case Freeze::Hidden:
        thing->SetActive(false);
        break;
      case Freeze::TimeScaleZero:
        Time::SetTimeScale(0);
        break;
    }
    // Asking for the current state while frozen must neither restart it nor wake it up.
    a->Play("Move");
    Step(0.25);
    Step(0.25);
    EXPECT_FLOAT_EQ(thing->localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.25f);
    // All three are undone whichever was used, which also leaves the time scale normal for the
    // next round.
    a->SetEnabled(true);
    thing->SetActive(true);
    Time::SetTimeScale(1);
    Step(0.25);
    EXPECT_FLOAT_EQ(thing->localPosition().x, 0.5f) << "continues where it stopped";
  }
  // Disabled in the file: nothing is written until it is enabled, which starts the default.
  Animator* a = Load(R"({"type": "Animator", "enabled": false, "defaultState": "Other",
      "states": [{"name": "Move", "tracks": [{"property": "localPosition", "keys": [[0, [3, 3]]]}]},
                 {"name": "Other", "length": 1, "tracks": [{"property": "localPosition",
                   "keys": [[0, [5, 5]], [1, [6, 5]]]}]}]})");
  Step(0.25);
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0);
  // The default state is already current while disabled, although it has written no pose.
  EXPECT_EQ(a->currentStateName(), "Other");
  a->SetEnabled(true);
  Step(0.25);
  // Time starts at enabling, not at loading; counting the disabled quarter second would give 5.5.
  EXPECT_FLOAT_EQ(thing->localPosition().x, 5.25f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  Animator* a = Load(MoveAndOther(false, 1, R"(, "parameters": {"Done": false})"));
  Step(0.25);
  // Repeats both calls so that a warning given on every call would show up in the counts below.
  for (int i = 0; i < 3; ++i) {
    a->Play("Missing_IDLE");
    a->SetBool("Nope", true);
    Step(0.25);
  }
  EXPECT_EQ(Warnings("Missing_IDLE"), 1);
  EXPECT_EQ(Warnings("Nope"), 1);
  EXPECT_EQ(a->currentStateName(), "Move");
  // The four steps add up to 1 s, so x reaches 1 only if the unknown names neither restarted nor
  // stopped Move.
  EXPECT_FLOAT_EQ(thing->localPosition().x, 1);
  EXPECT_FALSE(a->GetBool("Nope"));

  // A track whose object is missing is skipped with one warning; the others still run.
  Load(R"({"type": "Animator", "states": [{"name": "S", "loop": true, "tracks": [
      {"path": "Ghost", "property": "scale", "keys": [[0, 2]]},
      {"property": "localPosition", "keys": [[0, [0, 0]], [1, [1, 0]]]}]}]})");
  Step(0.25);
  Step(0.25);
  EXPECT_EQ(Warnings("\"Ghost\""), 1);
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0.5f);
}

TEST_F(AnimatorTest, ControllerFilesAreSharedAndCopiedWithTheirObject) {
  // Shut names both a state and a parameter; the two do not clash. The closing state gives no
  // length, so it ends with its last key at 0.5 s.
  assets.Write("animations/tray.json", R"({
      // The lid closes once and stays shut.
      "defaultState": "TrayAnimation_Open",
      "parameters": {"Shut": false},
      "states": [
        {"name": "TrayAnimation_Open", "loop": true, "length": 1, "tracks": []},
        {"name": "TrayAnimation_Closing", "tracks": [
          {"path": "Lid", "property": "localPosition", "keys": [[0, [0, 1]], [0.5, [0, 0]]]}]},
        {"name": "Shut", "tracks": []}
      ],
      "transitions": [{"from": "TrayAnimation_Closing", "to": "Shut", "exitTime": 1,
                       "conditions": [{"param": "Shut", "value": false}]}]
    })");
  Animator* a = Load(R"({"type": "Animator", "controller": "animations/tray"})");
  ASSERT_NE(a->controller, nullptr);
  // Loading the same name again returns the same object, so animators share one controller.
  EXPECT_EQ(a->controller, AnimatorController::Load("animations/tray"));
  EXPECT_EQ(a->currentStateName(), "TrayAnimation_Open");
  // The copy shares the controller but keeps its own current state and time, so playing on b
  // leaves a alone.
  GameObject* copy = tw.world.Instantiate(thing);
  auto* b = copy->GetComponent<Animator>();
  EXPECT_EQ(b->controller, a->controller);
  b->Play("TrayAnimation_Closing");
  Step(0.25);
  EXPECT_FLOAT_EQ(copy->FindPath("Lid")->localPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(lid->localPosition().y, 0) << "the original plays its own state";
  // The exit time is a fraction of the state's length: 1 means the whole 0.5 s, which this second
  // step completes. The condition already holds, since Shut is false by default.
  Step(0.25);
  EXPECT_EQ(b->currentStateName(), "Shut");
  // The Shut state has no tracks, so the 0 must have been written by the closing state in the step
  // that left it.
  EXPECT_FLOAT_EQ(copy->FindPath("Lid")->localPosition().y, 0)
      << "the state left ends on its last key";
  EXPECT_EQ(a->currentStateName(), "TrayAnimation_Open");
}

TEST_F(AnimatorTest, BadControllersNameTheFileAndThePath) {
  struct Case {
    const char* content;
    std::string file;  // relative to the asset root; "" = the scene file
    const char* jsonPath;
  };
  // Each path points at the exact offending value: for keys out of order, the time of the later
  // key, and for a repeated state name, the second one. The misspelt "lenght" is deliberate and
  // shows that unknown fields are rejected. The null entry writes no controller file, so the blame
  // falls on the reference in the scene.
  const Case cases[] = {
      {R"({"states": []})", "animations/bad.json", "/states"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "size", "keys": [[0, 1]]}]}]})",
       "animations/bad.json", "/states/0/tracks/0/property"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "scale",
           "keys": [[1, 1], [0.5, 2]]}]}]})",
       "animations/bad.json", "/states/0/tracks/0/keys/1/0"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "sprite", "keys": [[0, "nope"]]}]}]})",
       "animations/bad.json", "/states/0/tracks/0/keys/0/1"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
       "animations/bad.json", "/transitions/0/to"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A",
           "conditions": [{"param": "Open"}]}]})",
       "animations/bad.json", "/transitions/0/conditions/0/param"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "animations/bad.json", "/states/1/name"},
      {R"({"states": [{"name": "A", "lenght": 1}]})", "animations/bad.json", "/states/0/lenght"},
      {nullptr, "", "/objects/0/components/0/controller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jsonPath);
    // All cases reuse one file name, so the cache and the previous file must both go, or an
    // earlier case could answer for this one. Removing a file that does not exist is no error.
    AnimatorController::ClearCache();
    std::filesystem::remove(assets.Path("animations/bad.json"));
    if (c.content) assets.Write("animations/bad.json", c.content);
    try {
      Load(R"({"type": "Animator", "controller": "animations/bad"})");
      // Records a failure without throwing, so the handler below cannot swallow it.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      std::string file = c.file.empty() ? "fixture.json" : Assets::PathOf(c.file);
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.jsonPath(), c.jsonPath);
    }
  }
}

}  // namespace
}  // namespace engine
