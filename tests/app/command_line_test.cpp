/*
 * Calls ParseCommandLine directly on argument lists, without starting the program or reading
 * content. The lists leave out the program's name. Each result carries an error text, empty when
 * the line is good, and the options that were read. The tests cover refused lines, the limit on
 * the length of a run, and the values a good line produces.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

namespace coalside {
namespace {

// Besides single bad values, the table holds options that clash or need each other, such as --at
// without --screenshot. Some values sit just past a limit: port 65536 is one above the highest,
// and 99999999999 does not fit the 32-bit value of a key.
TEST(CommandLine, RejectsWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the message
  };
  std::vector<Case> cases = {
      {{"--fps"}, "--fps"},
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "sixty"}, "--fps"},
      {{"--frames", "-1"}, "--frames"},
      {{"--seconds", "abc"}, "--seconds"},
      {{"--seconds", "-2"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds (0 or more), got 'nan'"},
      {{"--seconds", "inf"}, "got 'inf'"},
      {{"--seconds", "-inf"}, "got '-inf'"},
      {{"--at", "nan", "--screenshot", "s.png"}, "--at needs a number of seconds"},
      {{"--frames", "2", "--seconds", "1"}, "together"},
      {{"--level", "0"}, "--level"},
      {{"--seed", "-3"}, "--seed"},
      {{"--set", "Coins"}, "KEY=VALUE"},
      {{"--set", "=5"}, "KEY=VALUE"},
      {{"--set", "Coins=12x"}, "KEY=VALUE"},
      {{"--set", "Coins=99999999999"}, "KEY=VALUE"},
      {{"--at", "1"}, "--screenshot"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scene"}, "--scene"},
      {{"--bot-speed", "0.5"}, "--bot-speed needs --autoplay"},
      {{"--autoplay", "--bot-speed", "-1"}, "--bot-speed needs a number of seconds"},
      {{"--autoplay", "--bot-speed", "nan"}, "--bot-speed needs a number of seconds"},
      {{"--autoplay", "--bot-speed", "61"}, "--bot-speed needs a number of seconds"},
      {{"--autoplay", "--input", "play.txt"}, "--autoplay and --input"},
      {{"--promo-server", "ftp://promo.test"}, "needs an http:// or https:// address"},
      {{"--promo-server", "http://"}, "names no host"},
      {{"--promo-server", "https:///offers"}, "names no host"},
      {{"--promo-server", "http://:8080"}, "names no host"},
      {{"--promo-server", "http://[::1"}, "no closing ']'"},
      {{"--promo-server", "http://[]:80"}, "not an address"},
      {{"--promo-server", "http://[::1]x"}, "followed by something else"},
      {{"--promo-server", "http://a b"}, "no spaces or control characters"},
      {{"--promo-server", "http://promo.test\n/x"}, "no spaces or control characters"},
      {{"--promo-server", "http://promo.test:0"}, "port"},
      {{"--promo-server", "http://promo.test:65536"}, "port"},
      {{"--promo-server", "http://promo.test:"}, "port"},
      {{"--promo-server", "http://pro{mo}.test"}, "characters no host name has"},
  };
  for (auto& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    // The expected parts are not empty, so a line that is wrongly accepted, with its empty error,
    // fails here too.
    EXPECT_NE(r.error.find(c.error), std::string::npos)
        << "args[0]=" << c.args[0] << " error='" << r.error << "'";
  }
}

// A run lasts at most a year of game time: anything longer is a mistake, and the bound keeps
// S x fps inside the 64-bit frame counter at every --fps.
TEST(CommandLine, RunLengthIsBoundedByAYear) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the message; empty when the line is good
    // Needs 64 bits: a year at 10000 fps is 31536000 x 10000 = 315360000000 frames, far beyond a
    // 32-bit count. Cases that expect an error leave it at 0, and it is not looked at.
    int64_t frames;     // the frame limit of a good line
  };
  const std::string year = std::to_string(Options::kMaxRunSeconds);
  // The frame bound follows --fps: 31536000 x 60 = 1892160000 by default and 315360000 at 10 fps.
  // One frame more is refused, the exact bound is accepted. --fps is given both before and after
  // --frames because the order must not matter, so the check has to use the final rate. 1e400 is
  // too big for a double and must still be reported as too long.
  std::vector<Case> cases = {
      {{"--seconds", "1e300"}, "--seconds 1e300: a run lasts at most a year (31536000 seconds)"},
      {{"--seconds", "1e400"}, "--seconds 1e400: a run lasts at most a year"},
      {{"--seconds", "31536000.5"}, "at most a year"},
      {{"--fps", "10000", "--seconds", year}, "", 315360000000},
      {{"--frames", "99999999999999999999"},
       "--frames 99999999999999999999: a run lasts at most a year, which is 1892160000 frames "
       "at 60 fps"},
      {{"--fps", "10", "--frames", "315360001"}, "315360000 frames at 10 fps"},
      {{"--frames", "315360001", "--fps", "10"}, "315360000 frames at 10 fps"},
      {{"--frames", "315360000", "--fps", "10"}, "", 315360000},
  };
  for (auto& c : cases) {
    ParseResult r = ParseCommandLine(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A non-empty error text selects the refusal check. Only good lines have a frame limit worth
    // comparing.
    if (*c.error) {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    } else {
      EXPECT_EQ(r.error, "");
      EXPECT_EQ(r.options.FrameLimit(), c.frames);
    }
  }
}

TEST(CommandLine, ReadsEveryOption) {
  ParseResult r = ParseCommandLine(
      {"--headless",  "--fps",        "30",       "--seconds", "2.5",    "--scene",
       "1.MainScene", "--level",      "4",        "--seed",    "7",      "--save-dir",
       "/tmp/x",      "--set",        "Coins=15", "--set",     "a=b=-2", "--dump",
       "d.json",      "--screenshot", "s.png",    "--at",      "1.5"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.fps, 30);
  // --seconds becomes a number of frames through the rate: 2.5 x 30 = 75.
  EXPECT_EQ(o.FrameLimit(), 75);
  EXPECT_EQ(o.scene, "1.MainScene");
  // The parser knows nothing of the content, so any level from 1 up is fine here. Whether the
  // level exists is checked later, against the content.
  EXPECT_EQ(o.level, 4);
  EXPECT_EQ(o.seed, 7u);
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[0], (std::pair<std::string, int32_t>{"Coins", 15}));
  EXPECT_EQ(o.sets[1], (std::pair<std::string, int32_t>{"a=b", -2})) << "the last '=' splits";
  // An exact comparison works because 1.5 has an exact binary form.
  EXPECT_EQ(o.screenshotAt, 1.5);

  // Edge cases that must be accepted: an empty address, an IPv6 host in brackets, a fragment
  // straight after the host, and a host with '-' and '_'. The address is kept exactly as typed.
  for (const char* address : {"", "http://127.0.0.1:18140", "https://promo.test/offers?from=2",
                              "http://[::1]:8080/", "http://localhost#top", "https://a.b-c_d"}) {
    ParseResult promo = ParseCommandLine({"--promo-server", address});
    EXPECT_EQ(promo.error, "") << address;
    EXPECT_EQ(promo.options.promoServer, address);
  }
}

}  // namespace
}  // namespace coalside
