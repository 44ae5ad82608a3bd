// Writes what the game draws, frame by frame, as a plain table for the bare SDL yardstick
// (bare_frame.cpp): the level played by the autoplay bot headless, the bot's pointer path drawn
// over it as the window draws it, and for each frame every quad (picture file, region of the
// picture, four corners in the 960 x 640 picture, colour; flat quads have no file) and every
// text (font file, size, box, alignment, colours) in the order they are drawn. Sliced panels,
// particles, bars and the pointer's path are all in it, so the yardstick draws the same pixels
// as the game, by its own calls, and what the two programs differ by is the engine's own work.
//
//   coalside_frame_table --level 20 --frames 1200 --out level20.table
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/autoplay_bot.hpp"
#include "app/level_launch.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"

namespace {

std::string Relative(const std::string& path) {
  const std::string root = engine::Assets::Root() + "/";
  return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

// Knows picture sizes as the headless device does, and writes down each list it is handed.
class Recorder : public engine::HeadlessRenderDevice {
 public:
  explicit Recorder(std::ofstream& out) : HeadlessRenderDevice(false), out_(out) {}
  size_t frames = 0, quads = 0, texts = 0, skipped = 0;

  void Draw(const engine::DrawList& list) override {
    char b[320];
    const engine::Color k = list.clearColor;
    std::snprintf(b, sizeof b, "frame %.3f %.3f %.3f %.3f\n", k.r, k.g, k.b, k.a);
    out_ << b;
    ++frames;
    for (const engine::DrawCommand& c : list.commands) {
      if (c.color.a <= 0) continue;
      if (c.type == engine::DrawCommand::Type::Quad) {
        std::string file = "-";
        engine::Rect src = c.src;
        if (c.texture) {
          // Pictures made from downloaded bytes have no file to load.
          if (c.texture->path.empty()) {
            ++skipped;
            continue;
          }
          file = Relative(c.texture->path);
          if (src.w == 0 && src.h == 0)
            src = {0, 0, static_cast<float>(c.texture->width),
                   static_cast<float>(c.texture->height)};
        }
        std::snprintf(b, sizeof b,
                      "quad %s %.1f %.1f %.1f %.1f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.3f "
                      "%.3f %.3f %.3f\n",
                      file.c_str(), src.x, src.y, src.w, src.h, c.corners[0].x, c.corners[0].y,
                      c.corners[1].x, c.corners[1].y, c.corners[2].x, c.corners[2].y,
                      c.corners[3].x, c.corners[3].y, c.color.r, c.color.g, c.color.b, c.color.a);
        out_ << b;
        ++quads;
      } else {
        if (c.text.empty()) continue;
        const std::string font = FontFileOf(c);
        if (font.empty()) continue;
        std::string text;
        for (char ch : c.text) text += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        std::snprintf(b, sizeof b,
                      "text %s %.2f %d %d %d %.2f %.2f %.2f %.2f %.3f %.3f %.3f %.3f %.3f %.3f "
                      "%.3f %.3f ",
                      Relative(font).c_str(), c.fontSize, c.bold ? 1 : 0, c.hAlign, c.vAlign,
                      c.box.x, c.box.y, c.box.w, c.box.h, c.color.r, c.color.g, c.color.b,
                      c.color.a, c.outline.r, c.outline.g, c.outline.b, c.outline.a);
        out_ << b << text << "\n";
        ++texts;
      }
    }
  }

 private:
  std::ofstream& out_;
};

}  // namespace

int main(int argc, char** argv) {
  int level = 20;
  long frames = 1200;
  std::string out = "level.table";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--level") level = std::atoi(argv[i + 1]);
    if (a == "--frames") frames = std::atol(argv[i + 1]);
    if (a == "--out") out = argv[i + 1];
    if (a == "--assets") engine::Assets::SetRoot(argv[i + 1]);
  }
  engine::Log::SetConsole(false);
  engine::Store::Instance().Close();  // in memory: nobody's progress is touched
  std::ofstream file(out);
  file << "# level " << level << ", " << frames << " frames of the bot's play\n";
  file << "picture 960 640\n";
  auto device = std::make_unique<Recorder>(file);
  Recorder* recorder = device.get();
  engine::Devices::SetRender(std::move(device));
  engine::World world;
  engine::Random::Seed(1);
  engine::SceneManager::SetWaitForBackgroundLoads(true);
  std::string error;
  if (!coalside::LaunchLevel(level, error)) {
    std::fprintf(stderr, "frame_table: %s\n", error.c_str());
    return 2;
  }
  engine::SceneManager::LoadScene("3.GamePlayScene");
  coalside::InputHandDevice* trail = nullptr;
  coalside::InputHandDevice hand([&] {
    if (static_cast<long>(recorder->frames) >= frames) return false;
    // The window draws the pointer's path over each frame the bot plays.
    if (trail) trail->DrawTrail();
    world.Step(1.0 / 60);
    return true;
  });
  trail = &hand;
  coalside::AutoplayBot bot(hand);
  bot.Run(true);
  std::printf("frame_table: %zu frames, %zu quads, %zu texts (%zu from downloads left out) -> %s\n",
              recorder->frames, recorder->quads, recorder->texts, recorder->skipped, out.c_str());
  file.flush();
  engine::Devices::SetRender(std::make_unique<engine::HeadlessRenderDevice>());
  return file ? 0 : 1;
}
