/*
 * Feeds scripts held in string literals to InputScript::Parse, with in.txt as the name its
 * messages use. One good script checks the events that come out, and a table of bad ones checks
 * that parsing returns false with a message that names the file and line.
 */
#include "app/input_script.hpp"

#include <gtest/gtest.h>

namespace coalside {
namespace {

TEST(InputScript, ParsesEventsSortedByTimeAndSkipsComments) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      InputScript::Parse("# warm up\n"
                         "1.5 tap Canvas/Play   # the play button\n"
                         "\n"
                         "0.25 down 1 -2\n"
                         "0.5 move 1.5 -2\n"
                         "0.5 up 1.5 -2\n"
                         "2 key back\n"
                         "3 drag A/B C\n",
                         "in.txt", s, error))
      << error;
  // Eight lines give six events, since the comment line and the blank one add none. The assert
  // guards the indexing up to 5 below.
  ASSERT_EQ(s.events.size(), 6u);
  EXPECT_EQ(s.events[0].type, ScriptEvent::Type::Down);
  EXPECT_EQ(s.events[0].point, (engine::Vec2{1, -2}));
  EXPECT_EQ(s.events[1].type, ScriptEvent::Type::Move);
  EXPECT_EQ(s.events[2].type, ScriptEvent::Type::Up) << "same time keeps file order";
  EXPECT_EQ(s.events[3].path, "Canvas/Play");
  EXPECT_EQ(s.events[3].line, 2);
  EXPECT_EQ(s.events[5].path2, "C");
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  std::vector<Case> cases = {
      {"x down 1 2", "in.txt:1: expected a time"},
      {"-1 down 1 2", "in.txt:1: expected a time"},
      {"nan tap A", "in.txt:1: expected a time in seconds (0 or more), got 'nan'"},
      {"0.5 tap A\ninf tap A", "in.txt:2: expected a time in seconds (0 or more), got 'inf'"},
      {"-inf key back", "in.txt:1: expected a time"},
      {"1 down nan 2", "in.txt:1: expected 'down <x> <y>'"},
      {"1 move 0 -inf", "in.txt:1: expected 'move <x> <y>'"},
      {"1", "in.txt:1: expected an event"},
      {"\n1 down 1", "in.txt:2: expected 'down <x> <y>'"},
      {"1 up a b", "in.txt:1: expected 'up <x> <y>'"},
      {"1 key home", "in.txt:1: expected 'key back'"},
      {"1 tap", "in.txt:1: expected 'tap <object path>'"},
      {"1 drag a", "in.txt:1: expected 'drag <path> <path>'"},
      {"# ok\n2 jump 1 2", "in.txt:2: unknown event 'jump'"},
  };
  for (auto& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "in.txt", s, error)) << c.text;
    // Each expected error need only appear somewhere in the message, so the shorter rows leave its
    // ending open.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

}  // namespace
}  // namespace coalside
