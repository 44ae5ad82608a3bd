#include "platform/backend/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/sdl/sdl_text_cache.hpp"
#include "support/quarters_png.hpp"

using namespace engine;
using testing_support::QuartersPng;

namespace {

const std::string kFont = std::string(COALSIDE_ASSET_DIR) + "/fonts/DejaVuSans.ttf";

DrawCommand Rectangle(float x, float y, float w, float h, Color c,
                      std::shared_ptr<Texture> t = nullptr) {
  DrawCommand d;
  d.texture = std::move(t);
  if (d.texture) d.src = {0, 0, float(d.texture->width), float(d.texture->height)};
  d.corners[0] = {x, y};
  d.corners[1] = {x + w, y};
  d.corners[2] = {x + w, y + h};
  d.corners[3] = {x, y + h};
  d.color = c;
  return d;
}

DrawCommand Words(std::string text, Rect box, int hAlign, Color outline = {0, 0, 0, 0}) {
  DrawCommand d;
  d.type = DrawCommand::Type::Text;
  d.font = std::make_shared<Font>();
  d.font->path = kFont;
  d.text = std::move(text);
  d.box = box;
  d.fontSize = 24;
  d.hAlign = hAlign;
  d.vAlign = 0;
  d.color = Color::White();
  d.outline = outline;
  return d;
}

// 64 x 32 quarters with a see-through one and one of the given alpha, so that blending shows.
std::string SeeThroughQuartersPng(Uint8 alpha) {
  const std::string whole = QuartersPng(64, 32);
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(whole.data(), int(whole.size())), 1);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  SDL_Rect q{0, 0, 32, 16};
  SDL_FillRect(rgba, &q, SDL_MapRGBA(rgba->format, 255, 0, 0, 0));
  q = {32, 16, 32, 16};
  SDL_FillRect(rgba, &q, SDL_MapRGBA(rgba->format, 255, 255, 0, alpha));
  std::string png(1 << 16, '\0');
  SDL_RWops* rw = SDL_RWFromMem(png.data(), int(png.size()));
  IMG_SavePNG_RW(rgba, rw, 0);
  png.resize(size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(rgba);
  return png;
}

struct Rgba {
  int r, g, b, a;
};

// Draws offscreen and reads the picture back.
class SdlRenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = SdlRenderDevice::Offscreen();
    ASSERT_NE(device, nullptr);
  }
  void DrawAndRead(const DrawList& list) {
    device->Draw(list);
    ASSERT_TRUE(device->ReadFrame(pixels, width, height));
    ASSERT_EQ(width, 960);
    ASSERT_EQ(height, 640);
  }
  Rgba At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels in a region that differ from the background colour, and their mean x.
  int Inked(Rect r, Rgba background, float* meanX = nullptr) const {
    int n = 0;
    double sum = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x) {
        Rgba p = At(x, y);
        if (std::abs(p.r - background.r) + std::abs(p.g - background.g) +
                std::abs(p.b - background.b) >
            30) {
          ++n;
          sum += x;
        }
      }
    if (meanX) *meanX = n ? float(sum / n) : -1;
    return n;
  }
  std::unique_ptr<SdlRenderDevice> device;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

void ExpectColour(Rgba got, Rgba want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(got.r, want.r, 3);
  EXPECT_NEAR(got.g, want.g, 3);
  EXPECT_NEAR(got.b, want.b, 3);
}

}  // namespace

TEST_F(SdlRenderDeviceTest, FlatQuadsBlendOverTheClearColourInOrder) {
  DrawList list;
  list.clearColor = {0, 0.5f, 0, 1};
  list.commands.push_back(Rectangle(100, 100, 200, 100, {1, 0, 0, 1}));
  list.commands.push_back(Rectangle(200, 100, 200, 100, {0, 0, 1, 0.5f}));  // half over red
  // A square turned 45 degrees about (700, 300): a diamond.
  DrawCommand diamond;
  diamond.corners[0] = {700, 200};
  diamond.corners[1] = {800, 300};
  diamond.corners[2] = {700, 400};
  diamond.corners[3] = {600, 300};
  diamond.color = Color::White();
  list.commands.push_back(diamond);
  DrawAndRead(list);
  ExpectColour(At(10, 10), {0, 128, 0, 255}, "clear colour");
  ExpectColour(At(150, 150), {255, 0, 0, 255}, "red");
  ExpectColour(At(250, 150), {128, 0, 128, 255}, "blue at half over red");
  ExpectColour(At(350, 150), {0, 64, 128, 255}, "blue at half over the clear colour");
  ExpectColour(At(700, 300), {255, 255, 255, 255}, "inside the diamond");
  ExpectColour(At(615, 215), {0, 128, 0, 255}, "corner of its bounding box");
}

TEST_F(SdlRenderDeviceTest, TexturedQuadsSampleTheirRegionTintedAndMirrored) {
  auto texture = std::make_shared<Texture>();
  ASSERT_TRUE(device->LoadTextureFromMemory(*texture, QuartersPng(8, 4)));
  EXPECT_EQ(texture->width, 8);
  EXPECT_EQ(texture->height, 4);
  DrawList list;
  list.commands.push_back(Rectangle(0, 0, 200, 100, Color::White(), texture));
  list.commands.push_back(Rectangle(0, 200, 200, 100, {0.5f, 1, 1, 1}, texture));
  DrawCommand mirrored = Rectangle(400, 0, 200, 100, Color::White(), texture);
  std::swap(mirrored.corners[0], mirrored.corners[1]);
  std::swap(mirrored.corners[2], mirrored.corners[3]);
  list.commands.push_back(mirrored);
  DrawCommand rightHalf = Rectangle(400, 200, 200, 100, Color::White(), texture);
  rightHalf.src = {4, 0, 4, 4};
  list.commands.push_back(rightHalf);
  // Sheared: not a rectangle, so it goes through the triangle path even in software.
  DrawCommand sheared = Rectangle(700, 0, 200, 100, Color::White(), texture);
  sheared.corners[2].x += 40;
  sheared.corners[3].x += 40;
  list.commands.push_back(sheared);
  DrawAndRead(list);
  ExpectColour(At(710, 10), {255, 0, 0, 255}, "sheared top left");
  ExpectColour(At(930, 90), {255, 255, 0, 255}, "sheared bottom right");
  ExpectColour(At(705, 90), {0, 0, 0, 255}, "outside the shear");
  ExpectColour(At(20, 20), {255, 0, 0, 255}, "top left");
  ExpectColour(At(180, 20), {0, 0, 255, 255}, "top right");
  ExpectColour(At(20, 80), {0, 255, 0, 255}, "bottom left");
  ExpectColour(At(180, 80), {255, 255, 0, 255}, "bottom right");
  ExpectColour(At(20, 220), {128, 0, 0, 255}, "tinted");
  ExpectColour(At(420, 20), {0, 0, 255, 255}, "mirrored: blue at the top left");
  ExpectColour(At(580, 80), {0, 255, 0, 255}, "mirrored: green at the bottom right");
  ExpectColour(At(420, 220), {0, 0, 255, 255}, "region: the right half only");
  ExpectColour(At(580, 280), {255, 255, 0, 255}, "region: the right half only");
}

// The pieces of a sliced panel drawn at a window size that puts their edges between pixels.
TEST_F(SdlRenderDeviceTest, NeighbouringPiecesAtFractionalEdgesLeaveNoSeam) {
  auto texture = std::make_shared<Texture>();
  ASSERT_TRUE(device->LoadTextureFromMemory(*texture, QuartersPng(8, 4)));
  DrawList list;
  list.clearColor = {0, 0, 0, 1};
  for (float x = 100.4f; x < 300; x += 10.7f)
    list.commands.push_back(Rectangle(x, 100.6f, 10.7f, 30.3f, Color::White(), texture));
  DrawAndRead(list);
  for (int x = 101; x < 300; ++x) {
    SCOPED_TRACE("column " + std::to_string(x));
    EXPECT_GT(At(x, 110).r + At(x, 110).g + At(x, 110).b, 100);
  }
}

TEST_F(SdlRenderDeviceTest, TexturesFromOtherDevicesDecodeOnFirstDrawAndOutliveTheDevice) {
  auto texture = std::make_shared<Texture>();
  HeadlessRenderDevice headless;
  ASSERT_TRUE(headless.LoadTextureFromMemory(*texture, QuartersPng(8, 4)));
  EXPECT_EQ(texture->native, nullptr);
  DrawList list;
  list.commands.push_back(Rectangle(0, 0, 200, 100, Color::White(), texture));
  DrawAndRead(list);
  ExpectColour(At(20, 20), {255, 0, 0, 255}, "decoded from the downloaded bytes");
  EXPECT_NE(texture->native, nullptr);
  // A texture made in code with no pixels is skipped, not drawn white.
  auto empty = std::make_shared<Texture>();
  empty->width = empty->height = 4;
  list.commands.push_back(Rectangle(0, 0, 200, 100, Color::White(), empty));
  DrawAndRead(list);
  ExpectColour(At(20, 20), {255, 0, 0, 255}, "nothing drawn over");
  // The texture is still held by the game when its device goes away.
  device.reset();
  texture.reset();
}

// A download is decoded on another thread, within its cap, and only uploaded by the device.
TEST_F(SdlRenderDeviceTest, DownloadedPicturesDecodeOffTheDeviceThreadWithinTheirCap) {
  PictureDecoder decode = device->MakePictureDecoder();
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  };
  const Case cases[] = {
      {"picture", QuartersPng(8, 4), true},
      {"too wide", QuartersPng(2049, 1), false},
      {"not a picture", "GIF89a but not really", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture picture;
    std::string refused;
    std::thread([&] { refused = decode(c.bytes, 2048, picture); }).join();
    EXPECT_EQ(refused.empty(), c.ok) << refused;
    EXPECT_EQ(picture.pixels != nullptr, c.ok);
    if (!c.ok) continue;
    auto texture = std::make_shared<Texture>();
    ASSERT_TRUE(device->AdoptPicture(*texture, picture));
    EXPECT_EQ(texture->width, 8);
    EXPECT_NE(texture->native, nullptr);
    DrawList list;
    list.commands.push_back(Rectangle(0, 0, 200, 100, Color::White(), texture));
    DrawAndRead(list);
    ExpectColour(At(20, 20), {255, 0, 0, 255}, "top left");
    ExpectColour(At(180, 80), {255, 255, 0, 255}, "bottom right");
  }
}

// What the window decodes it takes only when the headless device takes it too: a good
// header over a cut or damaged body is refused by both.
TEST_F(SdlRenderDeviceTest, BothDevicesTakeTheSamePictures) {
  const std::string jpeg = QuartersPng(16, 8, true);
  // One pixel, two colours, a control extension, one image, the trailer.
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
      "!\xf9\x04\x01\x00\x00\x00\x00"
      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
      "D\x01\x00;",
      43);
  auto withByte = [](std::string b, size_t at, char value) {
    b[at] = value;
    return b;
  };
  const size_t scanMarker = jpeg.find("\xff\xda");
  ASSERT_NE(scanMarker, std::string::npos);
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
  };
  const Case cases[] = {
      {"jpeg", jpeg, true},
      {"jpeg cut in its scan", jpeg.substr(0, jpeg.size() / 2), false},
      {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2), false},
      {"jpeg with a segment length past the end", withByte(jpeg, 4, '\x7f'), false},
      {"jpeg whose scan lost its marker", withByte(jpeg, scanMarker + 1, '\x00'), false},
      {"jpeg cut after its header", jpeg.substr(0, scanMarker), false},
      {"gif", gif, true},
      {"gif without its trailer", gif.substr(0, gif.size() - 1), false},
      {"gif cut in its image data", gif.substr(0, gif.size() - 4), false},
      {"gif without an image", gif.substr(0, 27) + ";", false},
      {"gif with an unknown block", withByte(gif, 27, '\x42'), false},
      {"gif with an impossible code size", withByte(gif, 37, '\x0f'), false},
  };
  HeadlessRenderDevice headless;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture inWindow, inHeadless;
    EXPECT_EQ(device->LoadTextureFromMemory(inWindow, c.bytes), c.whole);
    EXPECT_EQ(headless.LoadTextureFromMemory(inHeadless, c.bytes), c.whole);
    if (!c.whole) continue;
    EXPECT_EQ(inHeadless.width, inWindow.width);
    EXPECT_EQ(inHeadless.height, inWindow.height);
  }
}

// Pictures decoded ahead while the window opens load as if read then, and only at the detail
// the device keeps: a window that opened at another size decodes them again.
TEST_F(SdlRenderDeviceTest, PicturesDecodedAheadLoadAsIfReadThen) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("coalside_prefetch_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.png").string(), cut = (dir / "cut.png").string();
  const std::string bytes = QuartersPng(128, 64);
  std::ofstream(good, std::ios::binary) << bytes;
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  auto frameOf = [&](Texture& texture) {
    DrawList list;
    auto shared = std::make_shared<Texture>(texture);
    list.commands.push_back(Rectangle(10, 10, 300, 150, Color::White(), shared));
    DrawAndRead(list);
    return pixels;
  };
  Texture direct;
  ASSERT_TRUE(device->LoadTexture(direct, good));
  EXPECT_EQ(direct.native, nullptr) << "a picture file is decoded when first drawn";
  const std::vector<uint8_t> want = frameOf(direct);

  struct Case {
    const char* name;
    int drawableW, drawableH;  // the offscreen device keeps every texel, as 1920 x 1280 does
  };
  for (const Case& c :
       {Case{"at the device's detail", 1920, 1280}, Case{"at another detail", 960, 640}}) {
    SCOPED_TRACE(c.name);
    SdlRenderDevice::PrefetchPictures({good, cut}, c.drawableW, c.drawableH);
    Texture ahead, refused;
    EXPECT_FALSE(device->LoadTexture(refused, cut));
    ASSERT_TRUE(device->LoadTexture(ahead, good));
    EXPECT_EQ(ahead.width, 128);
    EXPECT_EQ(ahead.height, 64);
    EXPECT_TRUE(frameOf(ahead) == want);
  }
  std::filesystem::remove_all(dir);
}

// The first scene's pictures are decoded ahead whether it shows them or not; those its first
// frame does not draw give their memory back, and draw as if never decoded ahead.
TEST_F(SdlRenderDeviceTest, PicturesDecodedAheadAndNotShownFirstGiveTheirMemoryBack) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("coalside_unshown_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string shown = (dir / "shown.png").string(), later = (dir / "later.png").string();
  std::ofstream(shown, std::ios::binary) << QuartersPng(128, 64);
  std::ofstream(later, std::ios::binary) << QuartersPng(96, 96);
  auto frameOf = [&](const std::shared_ptr<Texture>& texture) {
    DrawList list;
    list.commands.push_back(Rectangle(10, 10, 300, 150, Color::White(), texture));
    DrawAndRead(list);
    return pixels;
  };
  auto direct = std::make_shared<Texture>();
  ASSERT_TRUE(device->LoadTexture(*direct, later));
  const std::vector<uint8_t> want = frameOf(direct);
  device = SdlRenderDevice::Offscreen();  // a device that has drawn no frame yet

  SdlRenderDevice::PrefetchPictures({shown, later}, 1920, 1280);
  auto first = std::make_shared<Texture>(), second = std::make_shared<Texture>();
  ASSERT_TRUE(device->LoadTexture(*first, shown));
  ASSERT_TRUE(device->LoadTexture(*second, later));
  EXPECT_EQ(device->picturesHeld(), 2u);
  frameOf(first);
  EXPECT_EQ(device->picturesHeld(), 1u) << "the one the first frame did not draw went";
  EXPECT_TRUE(frameOf(second) == want);
  EXPECT_EQ(device->picturesHeld(), 2u);
  std::filesystem::remove_all(dir);
}

// A picture larger than the window, copied whole at its own size (a backdrop past the 3:2
// middle, or the counter strip with see-through texels above it), keeps only what the window
// shows of it, and draws exactly as if kept whole, whatever is drawn of it next; one decoded
// ahead waits as decoded until its first draw says how much. A sprite showing one region of
// such a picture keeps it whole.
TEST_F(SdlRenderDeviceTest, LargePicturesKeepOnlyWhatTheWindowShowsAndDrawTheSame) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("coalside_part_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string opaque = QuartersPng(1200, 1000);
  std::ofstream(dir / "backdrop.png", std::ios::binary) << opaque;
  // Quarters in a palette whose first colour is see-through, as the counter strip is stored:
  // decoded, that colour is a colour key. A band of it runs across what the window shows.
  SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 1200, 1000, 8, SDL_PIXELFORMAT_INDEX8);
  ASSERT_NE(strip, nullptr);
  const SDL_Color colours[5] = {
      {71, 112, 76, 0}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}};
  SDL_SetPaletteColors(strip->format->palette, colours, 0, 5);
  const SDL_Rect quarters[4] = {
      {0, 0, 600, 500}, {600, 0, 600, 500}, {0, 500, 600, 500}, {600, 500, 600, 500}};
  for (Uint32 i = 0; i < 4; ++i) SDL_FillRect(strip, &quarters[i], i + 1);
  const SDL_Rect hidden{0, 150, 1200, 200};
  SDL_FillRect(strip, &hidden, 0);
  IMG_SavePNG(strip, (dir / "strip.png").string().c_str());
  SDL_FreeSurface(strip);
  SDL_Surface* reread = IMG_Load((dir / "strip.png").string().c_str());
  ASSERT_NE(reread, nullptr);
  EXPECT_TRUE(SDL_HasColorKey(reread)) << "the test picture should decode with a colour key";
  SDL_FreeSurface(reread);

  DrawCommand turned = Rectangle(-100, -200, 1200, 1000, Color::White());
  for (Vec2& corner : turned.corners)
    corner = {480 + (corner.y - 300) * 0.2f + (corner.x - 500),
              300 + (corner.y - 300) - (corner.x - 500) * 0.2f};
  DrawCommand slice = Rectangle(-100, -200, 1100, 900, Color::White());
  slice.src = {0, 0, 1100, 900};
  const DrawCommand draws[] = {Rectangle(-100, -200, 1200, 1000, Color::White()),
                               Rectangle(-40, -330, 1200, 1000, Color::White()), turned, slice};
  auto frameOf = [&](const std::shared_ptr<Texture>& texture, DrawCommand d) {
    d.texture = texture;
    if (d.src.w <= 0) d.src = {0, 0, 1200, 1000};
    DrawList list;
    // What the see-through texels show.
    list.commands.push_back(Rectangle(0, 0, 960, 640, {0.2f, 0.6f, 0.4f, 1}));
    list.commands.push_back(d);
    DrawAndRead(list);
    return pixels;
  };

  struct Step {
    int draw;
    size_t texels;
  };
  struct Case {
    const char* name;
    const char* file;
    bool ahead;
    std::vector<Step> steps;
  };
  constexpr size_t kShown = size_t{960} * 640, kWhole = size_t{1200} * 1000;
  const Case cases[] = {
      {"read when first drawn, then drawn elsewhere",
       "backdrop.png",
       false,
       {{0, kShown}, {0, kShown}, {1, kWhole}, {0, kWhole}}},
      {"decoded ahead, then turned", "backdrop.png", true, {{0, kShown}, {2, kWhole}, {0, kWhole}}},
      {"see-through, read when first drawn",
       "strip.png",
       false,
       {{0, kShown}, {0, kShown}, {1, kWhole}}},
      {"see-through, decoded ahead", "strip.png", true, {{0, kShown}, {2, kWhole}, {0, kWhole}}},
      {"one region of it", "backdrop.png", false, {{3, kWhole}, {0, kWhole}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir / c.file).string();
    // Decoded as it loads, so kept whole: what every frame must look like.
    device = SdlRenderDevice::Offscreen();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto whole = std::make_shared<Texture>();
    ASSERT_TRUE(device->LoadTextureFromMemory(*whole, bytes));
    std::vector<std::vector<uint8_t>> want;
    for (const DrawCommand& d : draws) want.push_back(frameOf(whole, d));
    ASSERT_EQ(device->texelsHeld(), kWhole);

    device = SdlRenderDevice::Offscreen();
    if (c.ahead) SdlRenderDevice::PrefetchPictures({file}, 1920, 1280);
    auto texture = std::make_shared<Texture>();
    ASSERT_TRUE(device->LoadTexture(*texture, file));
    for (const Step& step : c.steps) {
      EXPECT_TRUE(frameOf(texture, draws[step.draw]) == want[step.draw]) << "draw " << step.draw;
      EXPECT_EQ(device->texelsHeld(), step.texels) << "after draw " << step.draw;
    }
  }
  std::filesystem::remove_all(dir);
}

// A picture no frame has drawn for ten seconds gives its memory back and is decoded again
// when it shows again, the same.
TEST_F(SdlRenderDeviceTest, PicturesLetGoWhileUnusedDrawTheSameWhenTheyShowAgain) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("coalside_idle_" + std::to_string(::getpid()) + ".png");
  std::ofstream(file, std::ios::binary) << QuartersPng(64, 32);
  auto texture = std::make_shared<Texture>();
  ASSERT_TRUE(device->LoadTexture(*texture, file.string()));
  DrawList shown;
  shown.commands.push_back(Rectangle(10, 10, 300, 150, Color::White(), texture));
  DrawAndRead(shown);
  const std::vector<uint8_t> before = pixels;
  for (int frame = 0; frame < 11 * 60; ++frame) device->Draw(DrawList{});
  DrawAndRead(shown);
  EXPECT_TRUE(pixels == before);
  std::filesystem::remove(file);
}

// A picture that covers fully is copied when drawn at its own size; one with see-through
// texels, or a tinted one, still lets what is under it show.
TEST_F(SdlRenderDeviceTest, OnlyPicturesThatCoverFullyHideWhatIsUnderThem) {
  const std::string opaque = QuartersPng(64, 32);
  // The same quarters with the top left one see-through.
  SDL_Surface* holed = IMG_Load_RW(SDL_RWFromConstMem(opaque.data(), int(opaque.size())), 1);
  ASSERT_NE(holed, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(holed, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(holed);
  SDL_Rect corner{0, 0, 32, 16};
  SDL_FillRect(rgba, &corner, SDL_MapRGBA(rgba->format, 255, 0, 0, 0));
  const auto dir =
      std::filesystem::temp_directory_path() / ("coalside_cover_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  IMG_SavePNG(rgba, (dir / "holed.png").string().c_str());
  SDL_FreeSurface(rgba);
  std::ofstream(dir / "opaque.png", std::ios::binary) << opaque;

  struct Case {
    const char* name;
    const char* file;
    float alpha;
    Rgba topLeft;
  };
  const Case cases[] = {
      {"covering, at its own size", "opaque.png", 1, {255, 0, 0, 255}},
      {"covering, half faded", "opaque.png", 0.5f, {128, 128, 128, 255}},
      {"with a see-through quarter", "holed.png", 1, {0, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto texture = std::make_shared<Texture>();
    ASSERT_TRUE(device->LoadTexture(*texture, (dir / c.file).string()));
    DrawList list;
    list.commands.push_back(Rectangle(0, 0, 960, 640, {0, 1, 1, 1}));
    list.commands.push_back(Rectangle(100, 100, 64, 32, {1, 1, 1, c.alpha}, texture));
    DrawAndRead(list);
    ExpectColour(At(110, 105), c.topLeft, "top left");
    const int a = int(std::lround(255 * c.alpha));
    ExpectColour(At(100 + 48, 100 + 24), {a, 255, 255 - a, 255}, "bottom right, yellow");
  }
  std::filesystem::remove_all(dir);
}

// Past the limit of what is kept, stretched sprites are made each frame in one passing picture:
// two of them in a frame, overlapping and from different regions, show the same pixels as
// SDL's own stretches.
TEST_F(SdlRenderDeviceTest, StretchesPastTheKeptLimitDrawTheSamePixels) {
  auto texture = std::make_shared<Texture>();
  ASSERT_TRUE(device->LoadTextureFromMemory(*texture, SeeThroughQuartersPng(128)));
  DrawList list;
  list.clearColor = {0.2f, 0.4f, 0.6f, 1};
  // Four kept ones, about 1.9 MB, then two that no longer fit.
  for (int i = 0; i < 4; ++i)
    list.commands.push_back(
        Rectangle(10.f + i * 20, 10.f + i * 10, 420.f + i, 280, {1, 1, 1, 0.7f}, texture));
  DrawCommand left = Rectangle(300, 200, 410, 300, {1, 1, 1, 0.6f}, texture);
  left.src = {0, 0, 32, 32};
  DrawCommand right = Rectangle(450, 250, 400, 310, {1, 1, 1, 0.6f}, texture);
  right.src = {32, 0, 32, 32};
  list.commands.push_back(left);
  list.commands.push_back(right);
  DrawAndRead(list);
  const std::vector<uint8_t> direct = pixels;
  for (int frame = 0; frame < 3; ++frame) {
    DrawAndRead(list);
    EXPECT_TRUE(pixels == direct) << "frame " << frame + 2;
  }
  EXPECT_LE(device->scaledTexels(), size_t{2} << 18) << "the kept ones stay under the limit";
  EXPECT_GE(device->passingTexels(), size_t{410} * 310) << "the passing picture served both";
}

// The view's fill is left out only under an opaque picture copied over all of it: a frame
// after one that was covered shows the clear colour wherever it is not covered now.
TEST_F(SdlRenderDeviceTest, TheClearColourShowsWhereverNoOpaqueBackdropCoversTheView) {
  auto backdrop = std::make_shared<Texture>();
  ASSERT_TRUE(device->LoadTextureFromMemory(*backdrop, QuartersPng(960, 640)));
  const Rgba red{255, 0, 0, 255}, clear{0, 128, 255, 255};
  struct Frame {
    const char* name;
    Rect at;
    float alpha;
    Rgba topLeft;  // at (4, 0)
  };
  const Frame frames[] = {
      {"covering", {0, 0, 960, 640}, 1, red},
      {"a row short at the top", {0, 1, 960, 640}, 1, clear},
      {"covering again", {0, 0, 960, 640}, 1, red},
      {"a column short at the left", {1, 0, 960, 640}, 1, red},
      {"covering, half faded", {0, 0, 960, 640}, 0.5f, {128, 64, 128, 255}},
      {"nothing drawn", {0, 0, 0, 0}, 0, clear},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    DrawList list;
    list.clearColor = {0, 128 / 255.f, 1, 1};
    if (f.at.w > 0)
      list.commands.push_back(
          Rectangle(f.at.x, f.at.y, f.at.w, f.at.h, {1, 1, 1, f.alpha}, backdrop));
    list.commands.push_back(Rectangle(400, 300, 20, 20, {1, 1, 1, 1}));
    DrawAndRead(list);
    ExpectColour(At(4, 0), f.topLeft, "top left");
    ExpectColour(At(410, 310), {255, 255, 255, 255}, "drawn over it");
    if (f.at.x > 0) ExpectColour(At(0, 300), clear, "left column");
  }
}

TEST_F(SdlRenderDeviceTest, TextIsAlignedInItsBoxWithAnOutlineUnderTheFill) {
  const Rgba black{0, 0, 0, 255};
  Rect left{0, 0, 480, 100}, right{480, 0, 480, 100};
  DrawList list;
  list.commands.push_back(Words("Coins", {0, 0, 480, 100}, 0));
  list.commands.push_back(Words("Coins", {480, 0, 480, 100}, 2));
  DrawAndRead(list);
  float meanLeft = 0, meanRight = 0;
  EXPECT_GT(Inked(left, black, &meanLeft), 50);
  EXPECT_GT(Inked(right, black, &meanRight), 50);
  EXPECT_LT(meanLeft, 120) << "left aligned";
  EXPECT_GT(meanRight, 840) << "right aligned";
  EXPECT_EQ(Inked({0, 100, 960, 540}, black), 0) << "nothing below the top-aligned boxes";

  // Same text in red with a green outline: red inside, green around it, same block of text.
  DrawList outlined;
  DrawCommand c = Words("Coins", {0, 0, 480, 100}, 0, {0, 1, 0, 1});
  c.color = {1, 0, 0, 1};
  outlined.commands.push_back(c);
  DrawAndRead(outlined);
  int red = 0, green = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      Rgba p = At(x, y);
      red += p.r > 200 && p.g < 60;
      green += p.g > 200 && p.r < 60;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 50);
  EXPECT_EQ(device->textCache().blockCount(), 3u)
      << "a colour is a tint: only the outlined block is new";
}

TEST_F(SdlRenderDeviceTest, LinesBreakAtNewlinesAndAtTheBoxWidth) {
  const Rgba black{0, 0, 0, 255};
  auto rows = [&](const DrawCommand& c) {
    DrawList list;
    list.commands.push_back(c);
    DrawAndRead(list);
    int lastInked = -1;
    for (int y = 0; y < 640; ++y)
      if (Inked({0, float(y), 960, 1}, black)) lastInked = y;
    return lastInked;
  };
  int one = rows(Words("Serve the customers", {0, 0, 960, 10}, 0));
  int two = rows(Words("Serve the\ncustomers", {0, 0, 960, 10}, 0));
  int wrapped = rows(Words("Serve the customers", {0, 0, 150, 10}, 0));
  EXPECT_GT(one, 10);
  EXPECT_GT(two, one + 20);
  EXPECT_GT(wrapped, one + 20);
  EXPECT_EQ(Inked({151, 0, 809, 640}, black), 0) << "wrapped lines stay inside the box";
}

TEST_F(SdlRenderDeviceTest, ScreenshotIsThePictureAsPng) {
  DrawList list;
  list.clearColor = {1, 1, 0, 1};
  device->Draw(list);
  auto path = std::filesystem::temp_directory_path() /
              ("coalside_sdl_shot_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(device->SaveScreenshot(path.string()));
  SDL_Surface* s = IMG_Load(path.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 960);
  EXPECT_EQ(s->h, 640);
  Uint8 r, g, b;
  SDL_GetRGB(*static_cast<Uint32*>(s->pixels), s->format, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 0);
  SDL_FreeSurface(s);
  std::filesystem::remove(path);
}

TEST(SdlTextCache, EvictsTheOldestBeyondItsLimitButNeverWhatThisFrameUses) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    SdlTextCache cache(renderer, 2, 64u << 20, 3);
    auto key = [](const char* text) {
      SdlTextCache::Key k;
      k.font = kFont;
      k.pixelSize = 20;
      k.text = text;
      return k;
    };
    ASSERT_NE(cache.Get(key("a")), nullptr);
    cache.Get(key("b"));
    cache.Get(key("c"));
    cache.EndFrame();
    EXPECT_EQ(cache.blockCount(), 3u) << "all three were drawn in that frame";
    cache.Get(key("c"));
    cache.Get(key("b"));
    cache.EndFrame();
    EXPECT_EQ(cache.blockCount(), 2u);
    cache.Get(key("b"));
    cache.Get(key("c"));
    EXPECT_EQ(cache.blockCount(), 2u) << "the oldest, a, went";
    for (int frame = 0; frame < 5; ++frame) {
      cache.EndFrame();
      cache.Get(key("c"));
    }
    EXPECT_EQ(cache.blockCount(), 1u) << "b, idle for more than three frames, went; c stays";
    SdlTextCache::Key missing = key("x");
    missing.font = "/no/such/font.ttf";
    EXPECT_EQ(cache.Get(missing), nullptr);
    SdlTextCache::Key empty = key("");
    EXPECT_EQ(cache.Get(empty), nullptr);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

namespace {

// What a block shows: its outline and fill drawn onto a cleared target, read back.
std::vector<uint32_t> BlockPixels(SDL_Renderer* renderer, const SdlTextCache::Block& block) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Rect at{0, 0, block.width, block.height};
  if (block.outline) {
    SDL_SetTextureColorMod(block.outline, 0, 0, 255);
    SDL_RenderCopy(renderer, block.outline, nullptr, &at);
  }
  SDL_RenderCopy(renderer, block.fill, nullptr, &at);
  std::vector<uint32_t> pixels(size_t{256} * 128);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 256 * 4);
  return pixels;
}

}  // namespace

TEST(SdlTextCache, OneOpenOfAFontServesEverySizeWithTheSameGlyphs) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  struct Case {
    int pixelSize;
    bool bold;
    int outline;
  };
  for (Case c : {Case{24, false, 0}, Case{31, false, 2}, Case{18, true, 1}, Case{40, true, 3}}) {
    SdlTextCache::Key key;
    key.font = kFont;
    key.pixelSize = c.pixelSize;
    key.bold = c.bold;
    key.outline = c.outline;
    key.text = "Level 20";
    SdlTextCache fresh(renderer);
    const SdlTextCache::Block* first = fresh.Get(key);
    ASSERT_NE(first, nullptr);
    const std::vector<uint32_t> expected = BlockPixels(renderer, *first);
    const int w = first->width, h = first->height;
    // The same font asked at other sizes and outlines first, then at this one again.
    SdlTextCache used(renderer);
    for (int size : {12, 55, c.pixelSize + 1})
      for (int outline : {0, 1, 4}) {
        SdlTextCache::Key other = key;
        other.pixelSize = size;
        other.outline = outline;
        other.text = "Coins 125";
        ASSERT_NE(used.Get(other), nullptr);
      }
    SdlTextCache::Extent extent;
    ASSERT_TRUE(used.Measure(key, extent));
    const SdlTextCache::Block* again = used.Get(key);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, w) << c.pixelSize;
    EXPECT_EQ(again->height, h) << c.pixelSize;
    EXPECT_EQ(BlockPixels(renderer, *again), expected) << c.pixelSize;
    EXPECT_EQ(used.fontCount(), 2u) << "one open for fills, one for outlines";
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// A sprite drawn at another size than its texels, frame after frame, is stretched once and kept:
// the frames after the first show the same pixels as SDL's own stretch, and a picture that goes
// takes its kept copy with it.
TEST_F(SdlRenderDeviceTest, StretchedPicturesKeptFromFrameToFrameDrawTheSamePixels) {
  const auto picture = SeeThroughQuartersPng;
  auto drawn = [&](const std::shared_ptr<Texture>& t) {
    DrawList list;
    list.clearColor = {0.2f, 0.4f, 0.6f, 1};
    list.commands.push_back(Rectangle(0, 300, 960, 340, {0.9f, 0.1f, 0.3f, 1}));
    list.commands.push_back(Rectangle(100.3f, 100.7f, 40, 20, Color::White(), t));       // smaller
    list.commands.push_back(Rectangle(200, 250, 150.5f, 75.2f, {0.5f, 1, 1, 0.6f}, t));  // larger
    DrawCommand half = Rectangle(400, 100, 90, 90, Color::White(), t);
    half.src = {32, 0, 32, 32};
    list.commands.push_back(half);
    list.commands.push_back(Rectangle(-30.5f, -10, 100, 50, Color::White(), t));  // past the edge
    list.commands.push_back(Rectangle(900, 610, 100, 50, Color::White(), t));
    return list;
  };
  struct Case {
    const char* name;
    Uint8 alpha;
  };
  const Case cases[] = {{"half see-through", 128}, {"see-through", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto texture = std::make_shared<Texture>();
    ASSERT_TRUE(device->LoadTextureFromMemory(*texture, picture(c.alpha)));
    const DrawList list = drawn(texture);
    DrawAndRead(list);
    const std::vector<uint8_t> direct = pixels;
    for (int frame = 0; frame < 3; ++frame) {
      DrawAndRead(list);
      EXPECT_TRUE(pixels == direct) << "frame " << frame + 2;
    }
    EXPECT_GT(device->scaledTexels(), 0u);
  }
  // Each picture draws as itself after another one was kept at the same sizes.
  for (Uint8 alpha : {Uint8(0), Uint8(255)}) {
    auto texture = std::make_shared<Texture>();
    ASSERT_TRUE(device->LoadTextureFromMemory(*texture, picture(alpha)));
    auto fresh = SdlRenderDevice::Offscreen();
    auto same = std::make_shared<Texture>();
    ASSERT_TRUE(fresh->LoadTextureFromMemory(*same, picture(alpha)));
    fresh->Draw(drawn(same));
    std::vector<uint8_t> want;
    int w = 0, h = 0;
    ASSERT_TRUE(fresh->ReadFrame(want, w, h));
    for (int frame = 0; frame < 2; ++frame) DrawAndRead(drawn(texture));
    EXPECT_TRUE(pixels == want) << "alpha " << int(alpha);
  }
}

// A window wider or taller than the backdrops are made for: what reaches the drawn part's edge
// is carried on to the window's edge, in the order drawn, tint and dimmer included; what does
// not reach it is not.
TEST(SdlRenderDeviceEdges, PicturesAtTheDrawnEdgeReachTheWindowsEdge) {
  struct Case {
    int w, h;
    struct Probe {
      int x, y;
      Rgba want;
      const char* what;
    };
    std::vector<Probe> probes;
  };
  const Rgba red{128, 0, 0, 255}, blue{0, 0, 128, 255}, green{0, 128, 0, 255},
      yellow{128, 128, 0, 255};
  const Case cases[] = {
      {1800,
       400,
       {{2, 10, red, "left, top"},
        {2, 390, green, "left, bottom"},
        {1797, 10, blue, "right, top"},
        {1797, 390, yellow, "right, bottom"}}},
      {600,
       900,
       {{10, 2, red, "top, left"},
        {590, 2, blue, "top, right"},
        {10, 897, green, "bottom, left"},
        {590, 897, yellow, "bottom, right"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    auto device = SdlRenderDevice::Offscreen(c.w, c.h);
    ASSERT_NE(device, nullptr);
    auto texture = std::make_shared<Texture>();
    ASSERT_TRUE(device->LoadTextureFromMemory(*texture, QuartersPng(8, 4)));
    DrawList list;
    // A backdrop past every edge of the drawn part, a column that reaches only its top and
    // bottom, and a half-dark page over all of it.
    list.commands.push_back(Rectangle(-1520, -180, 4000, 1000, Color::White(), texture));
    list.commands.push_back(Rectangle(400, 0, 100, 640, Color::White()));
    list.commands.push_back(Rectangle(-1520, -180, 4000, 1000, {0, 0, 0, 0.5f}));
    device->Draw(list);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(device->ReadFrame(pixels, width, height));
    ASSERT_EQ(width, c.w);
    ASSERT_EQ(height, c.h);
    for (const auto& probe : c.probes) {
      const uint8_t* p = &pixels[(static_cast<size_t>(probe.y) * width + probe.x) * 4];
      ExpectColour({p[0], p[1], p[2], p[3]}, probe.want, probe.what);
    }
  }
}
