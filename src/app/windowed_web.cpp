// The browser build's windowed run: the page instead of the window.
#include <emscripten.h>

#include <map>
#include <memory>

#include "app/autoplay_bot.hpp"
#include "app/dump.hpp"
#include "app/input_script.hpp"
#include "app/windowed.hpp"
#include "platform/backend/web/web_app.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/net/http.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/time/time.hpp"
#include "services/game_settings.hpp"

#ifdef COALSIDE_WEB_BENCH
// The bench build (made with ASYNCIFY) lets the autoplay bot wait for the page's next frame,
// and notes each frame's main-thread time for bench/web/frames.mjs.
EM_ASYNC_JS(void, coalside_bench_next_frame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });
// With what the bench asked to note about the frame (bench/web/frames.mjs --why).
EM_JS(void, coalside_bench_note_frame, (double start, double busy), {
  (Module.benchFrames = Module.benchFrames || []).push([
    start, busy, Module.benchNote ? Module.benchNote() : null
  ]);
});
#endif

namespace coalside {

using engine::Log;

int RunWindowed(const Options& o, engine::World& world, InputPlayer* player) {
  // Not reset: the page's one window.
  static engine::WebApp app;
  if (!app.Init()) {
    Log::Error("Could not start the game in this page");
    return 1;
  }
  // The browser says its language only now.
  GameSettings::ApplyLanguage();
#ifdef COALSIDE_WEB_BENCH
  if (o.autoplay) {
    InputHandDevice device([&world] {
      const double start = emscripten_get_now();
      const bool going = app.Step(world);
      const double busy = emscripten_get_now() - start;
      coalside_bench_note_frame(start, busy);
      coalside_bench_next_frame();
      return going;
    });
    AutoplayBot bot(device, AutoplayBot::PaceOf(o));
    bot.Run(o.level.has_value());
    EM_ASM({ Module.benchDone = true; });
    return 0;
  }
#endif
  // Run never returns; the loop keeps copies of what it uses, and the caller's own objects
  // (the world and the player) stay where they are.
  app.Run(world, [&world, player, limit = o.FrameLimit()] {
    if (limit && static_cast<int64_t>(world.frame()) >= *limit) return false;
    if (player) {
      std::string error;
      if (!player->Feed(engine::Time::realtimeSinceStartup(), error)) {
        Log::Error(error);
        return false;
      }
    }
    return true;
  });
}

bool TakeScreenshot(const std::string&) {
  Log::Warning("Screenshots are taken by the browser here");
  return false;
}

}  // namespace coalside

// What the page's tests read, as a dump does: the scene, the saved keys and every object, each
// with "aim", where a finger presses it (the middle of its sprite, else of its collider, else
// its position) in the game's screen pixels from the top left. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* coalside_web_dump() {
  // Not reset: the answer of the last call.
  static std::string text;
  if (!engine::World::HasCurrent()) return "{}";
  engine::World& world = engine::World::Current();
  nlohmann::json dump = coalside::DumpWorld(world);
  engine::Camera* camera = engine::Camera::main();
  size_t i = 0;
  world.ForEachObject([&](engine::GameObject* o) {
    if (i >= dump["objects"].size()) return;
    engine::Vec3 p = o->position();
    if (auto* s = o->GetComponent<engine::SpriteRenderer>())
      p = s->bounds().center;
    else if (auto* c = o->GetComponent<engine::Collider2D>())
      p = c->bounds().center;
    else
      p = {dump["objects"][i]["position"][0], dump["objects"][i]["position"][1], 0.f};
    engine::Vec3 s = camera ? camera->WorldToScreenPoint(p) : engine::Vec3{};
    dump["objects"][i]["aim"] = {s.x, engine::Screen::height - s.y};
    ++i;
  });
  text = dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

// A GET through the game's HTTP client, for the page's tests: starts it and returns its id.
// coalside_web_http_result(id) then gives {"status", "networkError", "httpError", "error",
// "size", "head"} once the answer is in (through the client's own Poll), else "".
namespace {
std::map<int, std::string>& HttpResults() {
  static std::map<int, std::string> results;
  [[maybe_unused]] static const bool registered =
      engine::ProcessState::Register("HttpResults results", [] { results.clear(); });
  return results;
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int coalside_web_http_get(const char* url, int image) {
  // Callbacks run from Poll, never inside Get, so the id is known by then.
  auto id = std::make_shared<int>(0);
  *id = engine::Http::Get(
      url, image ? engine::HttpKind::Image : engine::HttpKind::Text,
      [id](const engine::HttpResponse& r) {
        nlohmann::json answer = {{"status", r.status},         {"networkError", r.isNetworkError},
                                 {"httpError", r.isHttpError}, {"error", r.error},
                                 {"size", r.body.size()},      {"head", r.body.substr(0, 15)}};
        HttpResults()[*id] = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      });
  return *id;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* coalside_web_http_result(int id) {
  engine::Http::Poll();
  auto it = HttpResults().find(id);
  return it == HttpResults().end() ? "" : it->second.c_str();
}
