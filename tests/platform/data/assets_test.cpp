/*
 * Writes small image, sound and font files to a temporary asset tree and loads them through
 * Assets. The fixture lays down the pictures and the sprite manifest, while sound and font tests
 * add their own files before asking for them by name. Good files are checked for the values read
 * from them and for sharing of loaded results. Bad ones must throw ContentError naming the file at
 * fault, which for a sprite is the manifest together with the path of the entry inside it.
 */
#include "platform/data/assets.hpp"

#include <gtest/gtest.h>

#include "platform/data/load_context.hpp"
#include "platform/data/temp_assets.hpp"

namespace engine {
namespace {

using testing::TempAssets;

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("art/sheet.png", TempAssets::Png(64, 32));
    assets.Write("art/plain.png", TempAssets::Png(10, 20));
    assets.Write("art/broken.png", "not an image");
    // Good headers with broken bodies: the window's decoder refuses them, and so does a
    // headless run.
    std::string png = TempAssets::Png(10, 20);
    std::string flipped = png;
    // Counted from the end, a PNG has 12 bytes of end chunk and 4 of the previous chunk's
    // checksum, so 20 back falls inside that chunk's data while the header stays intact.
    flipped[png.size() - 20] ^= 0x40;  // a byte of the pixel data
    assets.Write("art/flipped.png", flipped);
    assets.Write("art/cut.png", png.substr(0, png.size() - 12));  // no end chunk
    // 33 bytes are the 8-byte signature and the 25-byte header chunk: length 4, type 4, data 13,
    // checksum 4.
    assets.Write("art/header.png", png.substr(0, 33));            // the header chunk alone
    // File names in the manifest are relative to its own folder, so "sheet.png" is art/sheet.png
    // and "../.." is a directory, not an image.
    assets.Write("art/sprites.json", R"({
      // Two sprites cut from one sheet share its texture.
      "sprites": {
        "left":  {"file": "sheet.png", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.0], "ppu": 100,
                  "border": [1, 2, 3, 4], "group": "extra keys are ignored"},
        "right": {"file": "sheet.png", "rect": [32, 0, 32, 32]},
        "plain": {"file": "plain.png"},
        "broken": {"file": "broken.png"},
        "folder": {"file": "../.."},
        "flipped": {"file": "flipped.png"}, "cut": {"file": "cut.png"},
        "header": {"file": "header.png"},
        "nofile": {"ppu": 100},
        "badpivot": {"file": "plain.png", "pivot": [0.5]}
      }
    })");
  }
  TempAssets assets;
};

TEST_F(AssetsTest, SpritesComeFromTheManifestWithDefaultsAndSharedTextures) {
  Sprite left = Assets::GetSprite("left");
  EXPECT_EQ(left.name, "left");
  EXPECT_EQ(left.rect, (Rect{0, 0, 32, 32}));
  EXPECT_EQ(left.pivot, (Vec2{0.5f, 0.f}));
  EXPECT_EQ(left.pixelsPerUnit, 100);
  EXPECT_EQ(left.border[0], 1);
  EXPECT_EQ(left.border[3], 4);

  // Gives only a file, so rect, pivot and pixels per unit all come from the defaults.
  Sprite plain = Assets::GetSprite("plain");
  EXPECT_EQ(plain.rect, (Rect{0, 0, 10, 20})) << "the rect defaults to the whole texture";
  EXPECT_EQ(plain.pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(plain.pixelsPerUnit, 200);

  EXPECT_EQ(Assets::GetSprite("right").texture, left.texture) << "one texture per file";
  EXPECT_NE(plain.texture, left.texture);
  // Asking for the file by its path gives the same texture that the sprites cut from it hold.
  EXPECT_EQ(Assets::GetTexture("art/sheet.png"), left.texture);
}

// The JSON path goes as deep as the fault allows: to the entry if there is none by that name,
// otherwise to the key at fault, even when that key is absent, as in "nofile".
TEST_F(AssetsTest, BadSpritesNameTheManifestEntry) {
  struct Case {
    const char* sprite;
    const char* path;
    const char* expected;
  } cases[] = {
      {"missing", "/sprites/missing", "a sprite named \"missing\""},
      {"broken", "/sprites/broken/file", "a readable image"},
      {"folder", "/sprites/folder/file", "a readable image"},
      {"flipped", "/sprites/flipped/file", "a readable image"},
      {"cut", "/sprites/cut/file", "a readable image"},
      {"header", "/sprites/header/file", "a readable image"},
      {"nofile", "/sprites/nofile/file", "an image file name"},
      {"badpivot", "/sprites/badpivot/pivot", "[x, y]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    try {
      Assets::GetSprite(c.sprite);
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      // The manifest is named even when the image it points to is the broken part.
      EXPECT_EQ(e.file(), assets.Path("art/sprites.json"));
      EXPECT_EQ(e.jsonPath(), c.path);
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(AssetsTest, ClipLengthComesFromTheHeaders) {
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    float length;
  } cases[] = {
      {"ogg", "audio/ogg.ogg", TempAssets::Ogg(22050, {4410, 55125}), 2.5f},
      // A last page on which no packet ends says nothing; the one before it counts.
      {"ogg_tail", "audio/ogg_tail.ogg", TempAssets::Ogg(44100, {44100, ~0ull}), 1.f},
      {"wav", "audio/wav.wav", TempAssets::Wav(8000, 2, 16, 16000), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets.Write(c.file, c.bytes);
    auto clip = Assets::GetClip(c.name);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->path, assets.Path(c.file));
    EXPECT_FLOAT_EQ(clip->length, c.length);
    EXPECT_EQ(Assets::GetClip(c.name), clip) << "cached";
  }
}

// A damaged or cut sound or font is refused when it is first asked for, headless as in the
// window, naming the file.
TEST_F(AssetsTest, DamagedSoundsAndFontsAreRefusedAtLoad) {
  std::string ogg = TempAssets::Ogg(22050, {22050, 44100});
  std::string flipped = ogg;
  // Near the end of the file, so a check that stopped at the first headers would let it through.
  flipped[ogg.size() - 10] ^= 0x20;
  std::string font = TempAssets::Ttf();
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    bool sound;
    // The rows are built from top to bottom, and the last one changes `font` in place, so it has
    // to stay below the rows that copy the whole font. Offset 12 is where the first table's tag
    // begins, after the 12-byte font header; renaming it hides that table.
    bool good;
  } cases[] = {
      {"whole sound", "audio/a.ogg", ogg, true, true},
      {"a byte flipped", "audio/b.ogg", flipped, true, false},
      {"cut short", "audio/c.ogg", ogg.substr(0, ogg.size() - 7), true, false},
      {"garbage after it", "audio/d.ogg", ogg + "trailing", true, false},
      {"not a sound", "audio/e.ogg", "not a sound", true, false},
      {"whole wav", "audio/f.wav", TempAssets::Wav(8000, 1, 16, 800), true, true},
      {"wav cut short", "audio/g.wav", TempAssets::Wav(8000, 1, 16, 800).substr(0, 100), true,
       false},
      {"whole font", "fonts/A.ttf", font, false, true},
      {"font cut short", "fonts/B.ttf", font.substr(0, 60), false, false},
      {"not a font", "fonts/C.ttf", "font bytes", false, false},
      {"a table missing", "fonts/D.ttf", font.replace(12, 4, "name"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    assets.Write(c.file, c.bytes);
    // "audio/" and "fonts/" are both six characters long, so the character at index 6 is the
    // one-letter asset name: "audio/a.ogg" gives "a". New rows must keep to that form.
    const std::string name = std::string(c.file).substr(6, 1);
    auto load = [&] {
      if (c.sound)
        Assets::GetClip(name);
      else
        Assets::GetFont(name);
    };
    if (c.good) {
      EXPECT_NO_THROW(load());
      continue;
    }
    try {
      load();
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), assets.Path(c.file));
      // Both the sound and the font message contain these words, so one check serves both kinds.
      EXPECT_NE(e.expected().find("a whole"), std::string::npos) << e.what();
    }
  }
}

// Has functions answer false for an absent file, while Get functions throw. Fonts and clips are
// asked for by bare name, textures by path with extension.
TEST_F(AssetsTest, FontsAndMissingFiles) {
  assets.Write("fonts/DejaVuSans.ttf", TempAssets::Ttf());
  EXPECT_EQ(Assets::DefaultFont()->path, assets.Path("fonts/DejaVuSans.ttf"));
  EXPECT_EQ(Assets::DefaultFont(), Assets::GetFont("DejaVuSans"));
  EXPECT_FALSE(Assets::HasFont("Other"));
  EXPECT_FALSE(Assets::HasClip("nothing"));
  EXPECT_THROW(Assets::GetFont("Other"), ContentError);
  EXPECT_THROW(Assets::GetClip("nothing"), ContentError);
  EXPECT_THROW(Assets::GetTexture("art/none.png"), ContentError);
}

}  // namespace
}  // namespace engine
