// The cross-promotion: what the server sends decides whether winning level 2 shows the
// promoted game; whatever a server does, the game never waits for it and goes on.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "ads/game_manager.hpp"
#include "ads/promotion_server.hpp"
#include "ads/show_image.hpp"
#include "level/level_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/image.hpp"
#include "support/promo_test_server.hpp"
#include "support/run_game.hpp"

namespace coalside {
namespace {

using testing_support::PromoTestServer;
using Behaviour = PromoTestServer::Behaviour;

constexpr const char* kOtherGame = "https://example.org/other-game";
constexpr const char* kOwnPage =
    "https://play.google.com/store/apps/details?id=com.coalside.counter";
constexpr float kClosedX = -11112.95f;

class PromotionTest : public LevelTest {
 protected:
  PromotionTest() { Clean(); }
  ~PromotionTest() override { Clean(); }

  // The promotion is process-wide; no test hands it on. An empty address beats the
  // environment, so a developer's own setting does not leak in.
  static void Clean() {
    GameManager::Instance() = GameManager{};
    PromotionServer::SetOverride(std::string());
    engine::Http::Shutdown();
    engine::Http::SetLimits({});
    engine::Time::SetTimeScale(1);
  }

  static std::shared_ptr<engine::Texture> Picture() {
    auto t = std::make_shared<engine::Texture>();
    t->width = 60;
    t->height = 40;
    return t;
  }

  // A level without customers, started; End() then wins it.
  void StartLevel(int number) {
    SetLevel(number, 0, 60);
    Load();
    OpenStartingPage();
  }

  ShowImage& PopUp() { return *tw().Get("Canvas/PromoPopUp").GetComponent<ShowImage>(); }
  float PanelX() { return tw().Get("Canvas/PromoPopUp/Panel").localPosition().x; }
  float DimAlpha() {
    return tw().Get("Canvas/PromoPopUp/Dim").GetComponent<engine::Image>()->color.a;
  }

  // Frames with real time between them, until every request has ended.
  bool StepUntilAnswered(double guardSeconds = 30) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
    while (engine::Http::InFlight() > 0 && std::chrono::steady_clock::now() < until) {
      tw().Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    tw().Step(5);  // the callbacks' routines resume
    return engine::Http::InFlight() == 0;
  }

  void ExpectClosed() {
    EXPECT_FALSE(PopUp().isOpen());
    EXPECT_FLOAT_EQ(PanelX(), kClosedX);
    EXPECT_FLOAT_EQ(DimAlpha(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  }
};

// Only exactly "true", a link that can be opened and is not this game's own page, and a
// picture show the pop-up, and only for level 2. Either way the winning page comes.
TEST_F(PromotionTest, ShownOnlyForTheExactSwitchAnOpenableLinkAndAPicture) {
  struct Case {
    const char* name;
    std::optional<std::string> status, link;
    bool picture;
    int level;
    const char* why;  // logged when not shown; nullptr when shown
  };
  const std::string link = kOtherGame;
  const Case cases[] = {
      {"allowed", "true", link, true, 2, nullptr},
      {"capital", "True", link, true, 2, "switch"},
      {"line break", "true\n", link, true, 2, "switch"},
      {"spaces", " true", link, true, 2, "switch"},
      {"no switch", std::nullopt, link, true, 2, "switch"},
      {"no link", "true", std::nullopt, true, 2, "no link"},
      {"empty link", "true", "", true, 2, "cannot be opened"},
      {"file link", "true", "file:///etc/passwd", true, 2, "cannot be opened"},
      {"no picture", "true", link, false, 2, "no picture"},
      {"own page", "true", kOwnPage, true, 2, "own page"},
      {"own page over http", "true",
       "http://play.google.com/store/apps/details?id=com.coalside.counter", true, 2, "own page"},
      {"own page in the store app", "true", "market://details?id=com.coalside.counter", true, 2,
       "own page"},
      {"another level", "true", link, true, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Clean();
    GameManager& g = GameManager::Instance();
    g.boolyesno = c.status;
    g.link = c.link;
    if (c.picture) g.texture = Picture();
    StartLevel(c.level);
    End();  // 0.8 s after the call
    EXPECT_TRUE(Shown("Canvas/WinningPage"));
    const bool shown = c.level == 2 && !c.why;
    if (c.level == 2) {
      EXPECT_TRUE(tw().Logged("inside the function" + std::string(kOwnPage)));
      if (c.why) {
        EXPECT_TRUE(tw().Logged("The promotion is not shown: "));
        EXPECT_TRUE(tw().Logged(c.why));
      }
    }
    EXPECT_EQ(PopUp().isOpen(), shown);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "still sliding in";
    tw().StepSeconds(0.2);
    if (!shown) {
      ExpectClosed();
      continue;
    }
    EXPECT_FLOAT_EQ(PanelX(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    auto* image = tw().Get("Canvas/PromoPopUp/Panel").GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite.texture, g.texture);
    EXPECT_EQ(image->sprite.rect.w, 60);
    EXPECT_GT(DimAlpha(), 0.4f);
    // Game time stands still until a button is pressed.
    const double before = engine::Time::time();
    tw().StepSeconds(3);
    EXPECT_EQ(engine::Time::time(), before);
    EXPECT_FLOAT_EQ(PanelX(), 0);
  }
}

// Both buttons and the Back key close the pop-up and give the game its time back, and nothing
// behind it can be pressed meanwhile; the link
// button then opens the link, which a headless run only logs. Closed while still sliding in,
// it stays closed.
TEST_F(PromotionTest, ButtonsAndBackCloseItAndTheLinkIsOpened) {
  struct Case {
    const char* name;
    double at;  // seconds after the level's end
    std::function<void()> press;
    bool opensLink;
  };
  auto tap = [this](const char* path) { return [this, path] { tw().Tap(path); }; };
  const Case cases[] = {
      {"close", 1.0, tap("Canvas/PromoPopUp/Panel/CloseButton"), false},
      {"link", 1.0, tap("Canvas/PromoPopUp/Panel/LinkButton"), true},
      {"back key", 1.0,
       [] {
         engine::Input::Queue({engine::Input::EventType::BackDown, {}});
         engine::Input::Queue({engine::Input::EventType::BackUp, {}});
       },
       false},
      {"close while sliding in", 0.5, [this] { PopUp().crossbutton(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Clean();
    GameManager& g = GameManager::Instance();
    g.boolyesno = "true";
    g.link = kOtherGame;
    g.texture = Picture();
    StartLevel(2);
    GamePlay::instance->SetGameStates(GameState::End);
    tw().StepSeconds(c.at);
    ASSERT_EQ(engine::Time::timeScale(), c.at >= 0.9 ? 0.0f : 1.0f);
    if (c.at >= 0.9) {
      // What is behind the dimming cannot be pressed.
      tw().Tap("Canvas/WinningPage/HomeButton");
      tw().Step(5);
      EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "3.GamePlayScene");
      EXPECT_TRUE(PopUp().isOpen());
    }
    c.press();
    tw().Step(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    tw().StepSeconds(1.5);
    ExpectClosed();
    EXPECT_EQ(tw().Logged("open " + std::string(kOtherGame)), c.opensLink);
    EXPECT_TRUE(Shown("Canvas/WinningPage"));
  }
}

// The address comes from the command line, else the environment; with none, nothing is asked.
TEST_F(PromotionTest, ServerAddressComesFromTheCommandLineThenTheEnvironment) {
  struct Case {
    std::optional<std::string> commandLine;
    const char* environment;
    const char* address;
  };
  const Case cases[] = {
      {std::nullopt, "http://127.0.0.1:9/", "http://127.0.0.1:9"},
      {"http://127.0.0.1:8//", "http://127.0.0.1:9", "http://127.0.0.1:8"},
      {std::string(), "http://127.0.0.1:9", ""},
  };
  for (const Case& c : cases) {
    setenv(PromotionServer::kEnvironment, c.environment, 1);
    PromotionServer::SetOverride(c.commandLine);
    EXPECT_EQ(PromotionServer::BaseAddress(), c.address);
  }
  unsetenv(PromotionServer::kEnvironment);
  PromotionServer::SetOverride(std::string());
  StartLevel(2);
  EXPECT_TRUE(tw().Logged("No promotion server is set"));
  EXPECT_EQ(engine::Http::InFlight(), 0u);
}

class PromotionServerTest : public PromotionTest {};

// Each hostile server: hundreds of frames go by while its requests are out, every request
// ends within the caps (time-out, size, redirects), nothing is shown that should not be and
// the level ends as usual.
TEST_F(PromotionServerTest, HostileServersNeverHoldUpTheGameNorShowAnything) {
  struct Case {
    const char* name;
    Behaviour behaviour;
    PromoTestServer::Answers answers;
    bool hangs;          // its requests are still out after the first frames
    const char* logged;  // why nothing is shown
  };
  auto answers = [](auto change) {
    PromoTestServer::Answers a = PromoTestServer::DefaultAnswers();
    change(a);
    return a;
  };
  const auto normal = PromoTestServer::DefaultAnswers();
  const Case cases[] = {
      {"good", Behaviour::Answers, normal, false, nullptr},
      {"never answers", Behaviour::NeverAnswers, normal, true, "timed out"},
      {"one byte a second", Behaviour::Trickles, normal, true, "timed out"},
      {"100 MB", Behaviour::Floods, normal, false, "larger than"},
      {"redirect loop", Behaviour::RedirectLoop, normal, false, "redirects"},
      {"not a picture", Behaviour::Answers,
       answers([](auto& a) { a.picture = "<html><body>Not found</body></html>"; }), false,
       "not a PNG or JPEG"},
      {"True", Behaviour::Answers, answers([](auto& a) { a.status = "True"; }), false, "switch"},
      {"true and a line break", Behaviour::Answers, answers([](auto& a) { a.status = "true\n"; }),
       false, "switch"},
      {"empty link", Behaviour::Answers, answers([](auto& a) { a.link = ""; }), false,
       "cannot be opened"},
      {"own page", Behaviour::Answers, answers([](auto& a) { a.link = kOwnPage; }), false,
       "own page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Clean();
    engine::Http::Limits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 1500;
    engine::Http::SetLimits(limits);
    PromoTestServer server(c.behaviour, c.answers);
    PromotionServer::SetOverride(server.url());
    StartLevel(2);
    tw().Step(300);
    if (c.hangs) {
      EXPECT_EQ(engine::Http::InFlight(), 3u);
    }
    ASSERT_TRUE(StepUntilAnswered());
    if (c.behaviour == Behaviour::Floods) {
      EXPECT_LT(server.sent(), PromoTestServer::kFloodBytes / 4);
    }
    End();
    if (c.logged) {
      EXPECT_TRUE(tw().Logged(c.logged));
    }
    tw().StepSeconds(0.2);
    EXPECT_TRUE(Shown("Canvas/WinningPage"));
    EXPECT_TRUE(tw().Errors().empty()) << tw().Errors().front();
    if (c.logged) {
      ExpectClosed();
    } else {
      EXPECT_TRUE(tw().Logged("The Game Link is" + std::string(kOtherGame)));
      EXPECT_TRUE(PopUp().isOpen());
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    }
  }
}

// The headless game fetches from the address on its command line, and refuses one that is
// not a web address.
TEST_F(PromotionServerTest, CommandLineAddressIsFetchedHeadless) {
  PromoTestServer server(Behaviour::Answers);
  const std::string dir = ::testing::TempDir() + "promo_cli_save";
  auto run = testing_support::RunGame({"--headless", "--level", "2", "--seconds", "1200",
                                       "--save-dir", dir, "--promo-server", server.url()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\tI\tThe Game Link is" + std::string(kOtherGame)), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\tI\ttrue\n"), std::string::npos) << run.output;
  auto bad = testing_support::RunGame({"--headless", "--frames", "1", "--promo-server", "ftp://x"});
  EXPECT_EQ(bad.status, 2) << bad.output;
}

// The development server answers the game from its sample folder.
TEST_F(PromotionServerTest, DevelopmentServerServesItsSampleFolder) {
  const std::string script =
      std::string(COALSIDE_ASSET_DIR) + "/../tools/promo_server/promo_server.py";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execlp("python3", "python3", script.c_str(), "--port", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // "Promotion server on http://127.0.0.1:PORT serving ..."
  std::string first;
  for (char ch; first.find('\n') == std::string::npos && read(out[0], &ch, 1) == 1;) first += ch;
  const size_t at = first.find("http://");
  ASSERT_NE(at, std::string::npos) << first;
  const std::string url = first.substr(at, first.find(' ', at) - at);
  const std::string dir = ::testing::TempDir() + "promo_dev_save";
  auto run = testing_support::RunGame({"--headless", "--level", "2", "--seconds", "1200",
                                       "--save-dir", dir, "--promo-server", url});
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(out[0]);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\tI\tThe Game Link ishttps://example.org/harbour-noodle-bar\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\tI\ttrue\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("getAdImg"), std::string::npos) << "the picture was refused";
}

}  // namespace
}  // namespace coalside
