// Every text a player reads, in every language: each has its entry in every table, and each fits
// its box when laid out with the real fonts the way the window draws it.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/settings_page.hpp"
#include "platform/backend/sdl/sdl_text_cache.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/string_table.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "services/game_settings.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

namespace fs = std::filesystem;
using engine::StringTable;

const fs::path kAssets = COALSIDE_ASSET_DIR;
const fs::path kSources = kAssets.parent_path() / "src";
const char* const kTables[] = {"es", "de", "fr", "pt-BR"};
const char* const kScenes[] = {"0.SplashScene", "1.MainScene", "2.SelectionScene",
                               "3.GamePlayScene", "LoadingScene"};

void CollectTexts(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "Text" && j.contains("text") && j["text"].is_string())
      out.insert(j["text"].get<std::string>());
    for (const auto& [key, value] : j.items()) CollectTexts(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) CollectTexts(value, out);
  }
}

// The texts of every scene and prefab, and every PlayerText("...") of the code.
std::set<std::string> PlayerTexts() {
  std::set<std::string> texts;
  for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
    const fs::path& p = e.path();
    if (p.extension() != ".json" || p.parent_path().filename() == "strings") continue;
    if (p.parent_path().filename() == "art") continue;
    CollectTexts(engine::ParseContent(engine::ReadContentFile(p.string(), p.string()), p.string()),
                 texts);
  }
  const std::regex marked(R"re(PlayerText\("((?:[^"\\]|\\.)*)"\))re");
  for (const auto& e : fs::recursive_directory_iterator(kSources)) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".hpp") continue;
    std::ifstream in(e.path());
    std::stringstream code;
    code << in.rdbuf();
    const std::string s = code.str();
    for (std::sregex_iterator it(s.begin(), s.end(), marked), end; it != end; ++it) {
      // The literal as C++ reads it; the marked texts use no escapes but \n and \".
      std::string text = (*it)[1];
      text = std::regex_replace(text, std::regex(R"(\\n)"), "\n");
      text = std::regex_replace(text, std::regex(R"(\\")"), "\"");
      texts.insert(text);
    }
  }
  std::erase_if(texts, [](const std::string& t) { return !StringTable::NeedsTable(t); });
  return texts;
}

std::vector<std::string> Placeholders(const std::string& text) {
  static const std::regex slot(R"(\{[0-9]\})");
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), slot), end; it != end; ++it)
    found.insert(it->str());
  return {found.begin(), found.end()};
}

std::string Quoted(const std::string& text) {
  std::string out(1, '\'');
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  out += '\'';
  return out;
}

// A new English text shows up here by name, in each table that lacks it; so does an entry that
// no text uses any more, or one whose translation drops or adds a placeholder.
TEST(TextsTest, EveryTableHasEveryPlayerText) {
  const std::set<std::string> texts = PlayerTexts();
  ASSERT_GT(texts.size(), 50u);
  for (const char* name : kTables) {
    SCOPED_TRACE(name);
    std::string error;
    const StringTable::Entries entries = StringTable::ReadFile(
        (kAssets / "strings" / (std::string(name) + ".json")).string(), error);
    ASSERT_EQ(error, "");
    std::set<std::string> used;
    std::vector<std::string> values;
    for (const std::string& text : texts) {
      if (entries.count(text)) {
        used.insert(text);
        continue;
      }
      bool matched = false;
      for (const auto& [english, shown] : entries)
        if (StringTable::HasPlaceholder(english) && StringTable::Match(english, text, values)) {
          used.insert(english);
          matched = true;
        }
      EXPECT_TRUE(matched) << "no '" << name << "' text for " << Quoted(text);
    }
    for (const auto& [english, shown] : entries) {
      EXPECT_TRUE(used.count(english)) << "no player text uses " << Quoted(english);
      EXPECT_EQ(Placeholders(english), Placeholders(shown)) << Quoted(english);
      EXPECT_FALSE(shown.empty()) << Quoted(english);
    }
  }
}

// The shipped fonts, regular and bold, draw every letter of every table (the browser draws
// with the same files).
TEST(TextsTest, FontsHaveEveryLetterOfEveryTable) {
  ASSERT_EQ(TTF_Init(), 0);
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    TTF_Font* font = TTF_OpenFont((kAssets / "fonts" / file).c_str(), 24);
    ASSERT_NE(font, nullptr) << file;
    for (const char* name : kTables) {
      std::string error;
      for (const auto& [english, shown] : StringTable::ReadFile(
               (kAssets / "strings" / (std::string(name) + ".json")).string(), error)) {
        // UTF-8 to code points; the tables are valid UTF-8 (the JSON reader checks).
        for (size_t i = 0; i < shown.size();) {
          const auto lead = static_cast<unsigned char>(shown[i]);
          const int n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
          uint32_t cp = n == 1 ? lead : lead & (0x3f >> (n - 1));
          for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(shown[i + k]) & 0x3f);
          i += static_cast<size_t>(n);
          if (cp == '\n') continue;
          EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
              << file << " has no U+" << std::hex << cp << " for " << name << " " << Quoted(shown);
        }
      }
    }
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

// Laid out as the window draws it at a phone's density of two pixels a point: no line wider
// than its box (a word too long for it stays whole and overflows) and the lines no taller.
class TextFit {
 public:
  TextFit() : cache_(nullptr) {}

  void Check(const engine::Text& text, const std::string& shown, const std::string& where) {
    engine::GameObject* o = text.gameObject();
    engine::Affine2D m;
    if (!engine::UI::ToCanvas(o, m)) return;
    const engine::Rect r = engine::UI::LocalRect(o);
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (scale <= 0 || r.w <= 0 || !text.font) return;
    // Only the proportions count: a page tweened to 0.8 scales its box and its font alike.
    const float w = r.w * std::hypot(m.a, m.b) / scale, h = r.h * std::hypot(m.c, m.d) / scale;
    engine::SdlTextCache::Key key;
    key.font = text.font->path;
    key.pixelSize = static_cast<int>(std::lround(text.fontSize * kDensity));
    key.bold = text.bold;
    key.wrapWidth = static_cast<int>(w * kDensity) + 1;
    key.text = shown;
    engine::SdlTextCache::Extent e;
    ASSERT_TRUE(cache_.Measure(key, e)) << key.font;
    EXPECT_LE(e.width, key.wrapWidth) << where << ": " << Quoted(shown) << " is too wide";
    EXPECT_LE(e.height, static_cast<int>(std::ceil(h * kDensity)) + 1)
        << where << ": " << Quoted(shown) << " takes " << e.lines << " lines";
  }

 private:
  static constexpr float kDensity = 2;
  engine::SdlTextCache cache_;
};

// Pages that a tween grows from nothing are measured at their full size.
void UnfoldScales(engine::World& world) {
  world.ForEachObject([](engine::GameObject* o) {
    engine::Vec3 s = o->localScale();
    if (s.x == 0 || s.y == 0) o->SetLocalScale({s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y, s.z});
  });
}

TEST(TextsTest, EveryTextFitsItsBoxInEveryLanguage) {
  TextFit fit;
  for (const char* scene : kScenes) {
    testing_support::TestWorld tw;
    tw.LoadScene(scene);
    tw.Step();
    UnfoldScales(engine::World::Current());
    std::vector<const engine::Text*> texts;
    engine::World::Current().ForEachObject([&](engine::GameObject* o) {
      if (auto* t = o->GetComponent<engine::Text>()) texts.push_back(t);
    });
    ASSERT_FALSE(texts.empty()) << scene;
    for (const char* table : {"en", "es", "de", "fr", "pt-BR"}) {
      if (std::string(table) == "en")
        StringTable::Clear();
      else
        ASSERT_TRUE(StringTable::Load(table));
      for (const engine::Text* t : texts)
        fit.Check(*t, t->Shown(), std::string(table) + " " + t->gameObject()->Path());
    }
    // The language button says each language in each of them.
    if (engine::GameObject* label = tw.Find("Canvas/Settings/Page/Panel/Language/Choice/Label")) {
      auto* text = label->GetComponent<engine::Text>();
      for (int32_t shown = GameSettings::English; shown < GameSettings::kLanguageCount; ++shown) {
        SavedProgress::Set(keys::kLanguage, shown);
        GameSettings::ApplyLanguage();
        for (int32_t choice = 0; choice < GameSettings::kLanguageCount; ++choice)
          fit.Check(*text, StringTable::Translate(SettingsPage::LanguageLabel(choice)),
                    GameSettings::TableName(static_cast<GameSettings::Language>(shown)) +
                        std::string(" language button"));
      }
    }
    StringTable::Clear();
  }
}

}  // namespace
}  // namespace coalside
