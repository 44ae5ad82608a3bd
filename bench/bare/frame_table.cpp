// Writes the sprites of a gameplay frame as a plain table for the bare SDL yardstick
// (bare_frame.cpp): the level played by the autoplay bot headless for some seconds, then every
// shown sprite of the scene, in drawing order, with its picture file, the region of the picture,
// its four corners in the 960 x 640 picture and its colour; then the UI's images and texts.
// The table is read from the scene's objects (renderers, UI graphics, transforms), so the
// yardstick draws the frame by its own code rather than the engine's draw list.
//
//   coalside_frame_table --level 20 --seconds 30 --out bench/bare/level20.table
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay_bot.hpp"
#include "app/level_launch.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

struct Shown {
  int layer, order;
  float z;
  size_t seq;
  std::string line;
};

std::string Colour(engine::Color c) {
  char b[64];
  std::snprintf(b, sizeof b, "%.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
  return b;
}

std::string Corners(const Vec2 (&p)[4]) {
  std::string s;
  char b[48];
  for (const Vec2& v : p) {
    std::snprintf(b, sizeof b, " %.2f %.2f", v.x, v.y);
    s += b;
  }
  return s;
}

std::string Region(const engine::Rect& r) {
  char b[64];
  std::snprintf(b, sizeof b, "%.1f %.1f %.1f %.1f", r.x, r.y, r.w, r.h);
  return b;
}

std::string FileOf(const engine::Sprite& s) {
  const std::string& p = s.texture->path;
  const std::string root = engine::Assets::Root() + "/";
  return p.rfind(root, 0) == 0 ? p.substr(root.size()) : p;
}

}  // namespace

int main(int argc, char** argv) {
  int level = 20;
  double seconds = 30;
  std::string out = "level.table";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--level") level = std::atoi(argv[i + 1]);
    if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    if (a == "--out") out = argv[i + 1];
    if (a == "--assets") engine::Assets::SetRoot(argv[i + 1]);
  }
  engine::Log::SetConsole(false);
  engine::Store::Instance().Close();  // in memory: nobody's progress is touched
  engine::World world;
  engine::Random::Seed(1);
  engine::SceneManager::SetWaitForBackgroundLoads(true);
  std::string error;
  if (!coalside::LaunchLevel(level, error)) {
    std::fprintf(stderr, "frame_table: %s\n", error.c_str());
    return 2;
  }
  engine::SceneManager::LoadScene("3.GamePlayScene");
  const int64_t frames = static_cast<int64_t>(seconds * 60);
  coalside::InputHandDevice hand([&] {
    if (static_cast<int64_t>(world.frame()) >= frames) return false;
    world.Step(1.0 / 60);
    return true;
  });
  coalside::AutoplayBot bot(hand);
  bot.Run(true);

  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    std::fprintf(stderr, "frame_table: no camera\n");
    return 1;
  }
  const float W = engine::Screen::width, H = engine::Screen::height;
  const Vec3 eye = cam->gameObject()->position();
  const Vec2 upp = cam->UnitsPerPixel();
  auto toPicture = [&](Vec3 w) -> Vec2 {
    return {(w.x - eye.x) / upp.x + W / 2, H / 2 - (w.y - eye.y) / upp.y};
  };
  engine::Scene* scene = world.activeScene();

  // World sprites, farther layers and lower orders first.
  std::vector<Shown> sprites;
  for (engine::GameObject* o : world.ActiveObjects())
    for (auto* sr : o->GetComponents<engine::SpriteRenderer>()) {
      if (!sr->enabled() || !sr->sprite || sr->color.a <= 0) continue;
      const engine::Affine2D m = o->LocalToWorld();
      const engine::Rect r = sr->LocalRect();
      Vec2 p[4] = {toPicture(m.Apply({r.x, r.y + r.h, 0})),
                   toPicture(m.Apply({r.x + r.w, r.y + r.h, 0})),
                   toPicture(m.Apply({r.x + r.w, r.y, 0})), toPicture(m.Apply({r.x, r.y, 0}))};
      if (sr->flipX) std::swap(p[0], p[1]), std::swap(p[2], p[3]);
      if (sr->flipY) std::swap(p[0], p[3]), std::swap(p[1], p[2]);
      sprites.push_back({scene->SortingLayerIndex(sr->sortingLayerName), sr->sortingOrder, m.tz,
                         sprites.size(),
                         "sprite " + FileOf(sr->sprite) + " " + Region(sr->sprite.rect) +
                             Corners(p) + " " + Colour(sr->color)});
    }
  std::stable_sort(sprites.begin(), sprites.end(), [](const Shown& a, const Shown& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
  });

  std::ofstream file(out);
  file << "# level " << level << " after " << seconds << " s of the bot's play\n";
  file << "picture " << W << " " << H << "\n";
  file << "clear " << Colour(cam->backgroundColor) << "\n";
  for (const Shown& s : sprites) file << s.line << "\n";

  // The UI over them, in its own drawing order.
  std::vector<engine::UI::Item> items;
  engine::UI::Collect(world, items, nullptr, false);
  auto canvasToPicture = [&](const engine::Affine2D& m, float x, float y) -> Vec2 {
    Vec3 c = m.Apply({x, y, 0});
    return {c.x + W / 2, H / 2 - c.y};
  };
  size_t texts = 0, images = 0;
  for (const engine::UI::Item& item : items) {
    const engine::Rect l = item.local;
    const Vec2 p[4] = {canvasToPicture(item.toCanvas, l.x, l.y + l.h),
                       canvasToPicture(item.toCanvas, l.x + l.w, l.y + l.h),
                       canvasToPicture(item.toCanvas, l.x + l.w, l.y),
                       canvasToPicture(item.toCanvas, l.x, l.y)};
    const engine::Color c = item.graphic->DrawColor();
    // Pages shrunk to nothing (closed pop-ups) show nothing.
    const float area =
        std::fabs((p[1].x - p[0].x) * (p[3].y - p[0].y) - (p[1].y - p[0].y) * (p[3].x - p[0].x));
    if (c.a <= 0 || area < 1) continue;
    if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
      if (!image->sprite) continue;
      // A filled bar shows the filled share of its width.
      float fill = image->imageType == engine::Image::Type::Filled ? image->fillAmount() : 1;
      file << "image " << FileOf(image->sprite) << " " << Region(image->sprite.rect) << Corners(p)
           << " " << Colour(c) << " " << fill << "\n";
      ++images;
    } else if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
      if (text->text.empty()) continue;
      std::string oneLine = text->text;
      std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
      file << "text " << text->fontSize << " " << (text->bold ? 1 : 0) << Corners(p) << " "
           << Colour(c) << " " << Colour(text->outline) << " " << oneLine << "\n";
      ++texts;
    }
  }
  std::printf("frame_table: %zu sprites, %zu images, %zu texts -> %s\n", sprites.size(), images,
              texts, out.c_str());
  return file ? 0 : 1;
}
