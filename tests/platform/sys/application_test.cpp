#include "platform/sys/application.hpp"

#include <gtest/gtest.h>

#include "platform/sys/log.hpp"

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}

// Links handed to the desktop come from a server; only web and store links may pass, and they
// go to the opener as one argument, never through a shell.
TEST(Application, OpensOnlyWebAndStoreLinks) {
  Application::SetOpener([](const std::string& url) {
    Opened().push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/app?id=1", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"market://details?id=com.coalside.counter", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https://example.org/ $(reboot)", false},
      {"https://example.org/\nsecond", false},
      {"", false},
  };
  for (const Case& c : cases) {
    Opened().clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(Opened().size(), c.opened ? 1u : 0u) << c.url;
    if (c.opened) {
      EXPECT_EQ(Opened()[0], c.url);
    }
  }
  Application::SetOpener(nullptr);
}

// Headless runs, tests and bots set no opener: a link is logged and no program starts.
TEST(Application, WithoutAnOpenerLinksAreOnlyLogged) {
  Application::SetOpener(nullptr);
  std::vector<std::string> lines;
  int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  EXPECT_TRUE(Application::OpenURL("https://example.org/app?id=1"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  Log::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "open https://example.org/app?id=1");
  EXPECT_EQ(lines[1].rfind("Not opening", 0), 0u) << lines[1];
}

TEST(Application, QuitIsARequestTheLoopReads) {
  Application::ResetQuit();
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::ResetQuit();
  EXPECT_EQ(Application::identifier(), "com.coalside.counter");
}

}  // namespace
}  // namespace engine
