/*
 * Turns the program's arguments into an Options value or one error message, and holds the usage
 * text. ParseCommandLine walks the arguments once, checks each value as it stores it, and stops at
 * the first failure. Rules that involve two options wait until the loop has ended, so options may
 * come in any order. FrameLimit and MaxFrames work from the stored fps at the time of the call, so
 * they count only once parsing is complete.
 */
#include "app/command_line.hpp"

#include "app/option_checks.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/kitchen_hand.hpp"

namespace coalside {
namespace {

// Succeeds only when the whole text is one number of type T: "12x", " 12" and "+5" are refused. On
// "12x" `out` already holds 12 although the result is false, so callers must not use it after a
// failure.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A positive number too large for T ("99999999999999999999", "1e400").
template <class T>
bool TooLargeNumber(const std::string& text) {
  T out{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars still moves past all the digits of a number out of range, so the end test tells a
  // long number from one with rubbish behind it.
  return !text.empty() && text[0] != '-' && ec == std::errc::result_out_of_range && ptr == end;
}

// A finite number of seconds, 0 or more ("nan", "inf" and "-1" are not).
bool ParseSeconds(const std::string& text, double& out) {
  if (!ParseNumber(text, out)) return false;
  // from_chars reads "nan" and "inf" as valid doubles, so they have to be refused here.
  return std::isfinite(out) && out >= 0;
}

// The quotes keep an empty value or a stray space visible in a message.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

}  // namespace

int64_t Options::MaxFrames() const {
  // Widened before the product: a year at 10000 fps is about 315 billion frames, more than 32 bits
  // hold.
  return static_cast<int64_t>(kMaxRunSeconds) * fps;
}

// Defaults and ranges are typed in by hand, such as the 0.5 of AutoplayBot::kDefaultActionGap, so
// a change to one needs the same change here.
const char* Usage() {
  return "Usage: coalside [options]\n"
         "Starts Coalside Counter in a window at the first scene.\n"
         "\n"
         "  --headless            no window and no audio device; fixed time steps\n"
         "  --fps N               headless frames per second (default 60)\n"
         "  --frames N            headless: stop after N frames\n"
         "  --seconds S           headless: stop after S seconds (S x fps frames);\n"
         "                        a run lasts at most a year\n"
         "  --scene NAME          start in that scene\n"
         "  --level N             set up level N as its selection button would and start\n"
         "                        in the gameplay scene (unless --scene says otherwise)\n"
         "  --seed N              random seed (headless default 1)\n"
         "  --save-dir DIR        where the saved progress lives\n"
         "  --set KEY=VALUE       write a saved integer before the start (repeatable)\n"
         "  --assets DIR          load the content from DIR\n"
         "  --input FILE          replay input: '<seconds> down|move|up <x> <y>',\n"
         "                        '<seconds> key back', '<seconds> tap <path>',\n"
         "                        '<seconds> drag <path> <path>'; '#' starts a comment\n"
         "  --dump FILE           at exit write the saved keys, scene and objects as JSON\n"
         "  --screenshot FILE     write a PNG of the frame at --at SECONDS, then go on\n"
         "  --at SECONDS          when to take the screenshot (default 0)\n"
         "  --window WxH          open the window at this size in screen points\n"
         "  --log FILE            append the log to FILE\n"
         "  --promo-server URL    base address of the promotion server (http or https;\n"
         "                        empty for none); else $COALSIDE_PROMO_SERVER, else the\n"
         "                        build's setting\n"
         "  --autoplay            a bot plays with the pointer; with --level, a headless run\n"
         "                        ends after that level's result line\n"
         "  --bot-speed S         the bot's seconds at least between two actions (default 0.5)\n"
         "  --hand NAME           the bot plays with a person's hand: casual, practised or\n"
         "                        expert (reaction, Fitts' law movements, scattering aim)\n"
         "  --version             print the version\n"
         "  --help                print this help\n"
         "\n"
         "Exit status: 0 done, 1 a screenshot or dump not written, 2 bad command line,\n"
         "3 bad content.\n";
}

// No value means the run has no frame limit, which differs from a limit of 0.
std::optional<int64_t> Options::FrameLimit() const {
  if (frames) return *frames;
  // Rounded to the nearest frame: at 60 fps, 2.5 s gives 150 frames, 0.01 s gives 1 and 0.005 s
  // gives 0.
  if (seconds) return static_cast<int64_t>(std::llround(*seconds * fps));
  return std::nullopt;
}

namespace {

// Checked once every option is read: the frame bound depends on --fps, wherever it stands.
std::string CheckFrames(const Options& o, const std::string& framesText) {
  // Exactly a year still passes. The message shows the text as typed, since the stored number may
  // have been cut to the counter's maximum.
  if (o.frames && *o.frames > o.MaxFrames())
    return "--frames " + framesText + ": a run lasts at most a year, which is " +
           std::to_string(o.MaxFrames()) + " frames at " + std::to_string(o.fps) + " fps";
  return {};
}

}  // namespace

// Takes the arguments without the program's name, as any word that isn't an option is an error. A
// repeated option keeps its last value, except --set, which collects them. --help and --version
// don't end the parsing, so a later mistake still fails.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  std::string framesText;
  // Returns a copy of the result, which still carries the options read before the failure; the
  // caller has to look at the error first.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves `i` past it, so the loop doesn't read it as an option.
    // Whatever comes next is the value, even with dashes: "--log --headless" names a log file
    // "--headless".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fps") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n <= 0 || n > 10000)
        return fail("--fps needs a whole number from 1 to 10000");
      o.fps = n;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v)) return fail("--frames needs a whole number of frames");
      // More than the counter holds is over the bound too: CheckFrames says so.
      if (TooLargeNumber<int64_t>(v))
        n = std::numeric_limits<int64_t>::max();
      else if (!ParseNumber(v, n) || n < 0)
        return fail("--frames needs a whole number of frames, got " + Quoted(v));
      o.frames = n;
      framesText = v;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return fail("--seconds needs a number of seconds");
      // A number too large skips this message and gets the one about the year below; `s` is still
      // 0 then, so the next test asks again.
      if (!TooLargeNumber<double>(v) && !ParseSeconds(v, s))
        return fail("--seconds needs a number of seconds (0 or more), got " + Quoted(v));
      if (TooLargeNumber<double>(v) || s > static_cast<double>(Options::kMaxRunSeconds))
        return fail("--seconds " + v + ": a run lasts at most a year (" +
                    std::to_string(Options::kMaxRunSeconds) + " seconds)");
      o.seconds = s;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (a == "--level") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n <= 0) return fail("--level needs a level number");
      o.level = n;
    } else if (a == "--seed") {
      uint32_t n = 0;
      // Parsed as unsigned, so "-1" is refused, not wrapped round.
      if (!value(v) || !ParseNumber(v, n)) return fail("--seed needs a whole number");
      o.seed = n;
    } else if (a == "--promo-server") {
      if (!value(v)) return fail("--promo-server needs an address");
      if (std::string why = CheckPromoServer(v); !why.empty())
        return fail("--promo-server " + Quoted(v) + ": " + why);
      o.promoServer = v;
    } else if (a == "--save-dir") {
      if (!value(v) || v.empty()) return fail("--save-dir needs a folder");
      o.saveDir = v;
    } else if (a == "--set") {
      if (!value(v)) return fail("--set needs KEY=VALUE");
      // Split at the last '=', so a key may contain one: "a=b=5" sets "a=b" to 5.
      size_t eq = v.rfind('=');
      int32_t n = 0;
      if (eq == std::string::npos || eq == 0 || !ParseNumber(v.substr(eq + 1), n))
        return fail("--set needs KEY=VALUE with a 32-bit whole number, got '" + v + "'");
      o.sets.emplace_back(v.substr(0, eq), n);
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return fail("--assets needs a folder");
      o.assets = v;
    } else if (a == "--input") {
      if (!value(v) || v.empty()) return fail("--input needs a file");
      o.input = v;
    } else if (a == "--dump") {
      if (!value(v) || v.empty()) return fail("--dump needs a file");
      o.dump = v;
    } else if (a == "--log") {
      if (!value(v) || v.empty()) return fail("--log needs a file");
      o.log = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file");
      o.screenshot = v;
    } else if (a == "--at") {
      double s = 0;
      if (!value(v) || !ParseSeconds(v, s))
        return fail("--at needs a number of seconds (0 or more), got " + Quoted(v));
      o.screenshotAt = s;
    } else if (a == "--window") {
      int w = 0, h = 0;
      char rest = 0;
      // The %c catches anything behind the height: "800x600" fills two fields and passes,
      // "800x600p" fills three and "800x" only one.
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 240 ||
          h < 160 || w > 16384 || h > 16384)
        return fail("--window needs a size WxH from 240x160 to 16384x16384, got " + Quoted(v));
      o.window = {w, h};
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--bot-speed") {
      double s = 0;
      if (!value(v) || !ParseSeconds(v, s) || s > 60)
        return fail("--bot-speed needs a number of seconds from 0 to 60, got " + Quoted(v));
      o.botSpeed = s;
    } else if (a == "--hand") {
      // Only the name is tested here; AutoplayBot::PaceOf looks the hand up again with the seed,
      // which may come later on the line.
      if (!value(v) || !PersonHand(v))
        return fail("--hand needs casual, practised or expert, got " + Quoted(v));
      o.hand = v;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  // FrameLimit would otherwise take the frames and silently ignore the seconds.
  if (o.frames && o.seconds) return fail("--frames and --seconds cannot be used together");
  if (std::string e = CheckFrames(o, framesText); !e.empty()) return fail(e);
  if (o.screenshotAt && !o.screenshot) return fail("--at needs --screenshot");
  if (o.botSpeed && !o.autoplay) return fail("--bot-speed needs --autoplay");
  if (o.hand && !o.autoplay) return fail("--hand needs --autoplay");
  // A person's hand brings its own pace, and PaceOf would drop the bot's speed without a word.
  if (o.hand && o.botSpeed) return fail("--hand and --bot-speed cannot be used together");
  if (o.autoplay && o.input) return fail("--autoplay and --input cannot be used together");
  if (o.window && o.headless) return fail("--window cannot be used with --headless");
  return r;
}

}  // namespace coalside
