// The settings from the command line, the way a player's saved choices start the real game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "support/run_game.hpp"

namespace {

namespace fs = std::filesystem;

struct LevelRun {
  std::map<std::string, std::string> texts;  // path -> text shown, on the starting page
  std::vector<double> patience;              // every customer's, in seconds
};

// Plays level 1 for two seconds with each entry of sets as its own --set, then reads texts and
// patience back from the JSON dump.
LevelRun Level1(const std::vector<std::string>& sets) {
  const fs::path dir =
      fs::temp_directory_path() / ("coalside-settings-" + std::to_string(getpid()));
  // Both runs of a process share this path, so it is emptied first: a save left there could carry
  // settings into the next run.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> args = {"--headless", "--level", "1",
                                   "--seconds",  "2",       "--save-dir",
                                   dir.string(), "--dump",  (dir / "d.json").string()};
  for (const auto& s : sets) args.insert(args.end(), {"--set", s});
  testing_support::GameRun r = testing_support::RunGame(args);
  // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded and
  // the code goes on to the dump.
  EXPECT_EQ(r.status, 0) << r.output;
  LevelRun out;
  nlohmann::json d = nlohmann::json::parse(std::ifstream(dir / "d.json"));
  for (const auto& o : d["objects"]) {
    const std::string path = o["path"];
    // The prefix is 20 characters long, so Canvas/StartingPage/Title is stored as Title. Inactive
    // objects are skipped, so a hidden text counts as absent.
    if (path.rfind("Canvas/StartingPage/", 0) == 0 && o.contains("text") && o["active"])
      out.texts[path.substr(20)] = o["text"];
    if (o["components"].contains("CharacterController"))
      out.patience.push_back(o["components"]["CharacterController"]["patienceSeconds"]);
  }
  fs::remove_all(dir);
  return out;
}

TEST(SettingsRunTest, StartingPageInSpanishAndAssistStretchesTheLevel) {
  const LevelRun plain = Level1({});
  EXPECT_EQ(plain.texts.at("Title"), "Level");
  // The level's own time, and 1.3 times as much in assist mode.
  const std::string plainTime = plain.texts.at("TimeText");
  // Turns minutes:seconds into seconds: 1:30 gives 1 * 60 + 30 = 90.
  auto secondsOf = [](const std::string& t) {
    return std::stoi(t.substr(0, t.find(':'))) * 60 + std::stoi(t.substr(t.find(':') + 1));
  };
  EXPECT_FALSE(plain.texts.count("AssistNote"));

  const LevelRun spanish = Level1({"Language=2", "AssistMode=1"});
  EXPECT_EQ(spanish.texts.at("Title"), "Nivel");
  EXPECT_EQ(spanish.texts.at("CustomersLabel"), "Clientes");
  EXPECT_EQ(spanish.texts.at("TimeLabel"), "Tiempo");
  // The page shows whole seconds of the stretched limit.
  EXPECT_NEAR(secondsOf(spanish.texts.at("TimeText")), 1.3 * secondsOf(plainTime), 1.0);
  EXPECT_EQ(spanish.texts.at("AssistNote"), "Modo ayuda: máx. 1 estrella");

  // With no customers the loop below would pass without checking anything. It pairs customers by
  // their order in the dump, so the counts must match too.
  ASSERT_FALSE(plain.patience.empty());
  ASSERT_EQ(plain.patience.size(), spanish.patience.size());
  for (size_t i = 0; i < plain.patience.size(); ++i)
    EXPECT_DOUBLE_EQ(spanish.patience[i], 1.5 * plain.patience[i]);
}

}  // namespace
