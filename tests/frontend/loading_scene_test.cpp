/*
 * Plays the loading scene frame by frame in a simulated world and checks its label, the scene it
 * ends in and the interstitial it may show on the way. A test hands over a scene number through
 * LoadingScene::LoadScene and steps once, which brings the loading scene up, before it reads the
 * component. The flag showVideoAd and the count AdNumber are static and outlive a scene, so
 * FreshLaunch runs before each case.
 */
#include "frontend/loading_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/advert_state.hpp"
#include "frontend/screen_fader.hpp"
#include "platform/data/scene_manager.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

namespace ads = engine::ads;
using testing_ads::FreshLaunch;
using testing_support::TestWorld;

struct Label {
  bool advert;
  int percent;
};

// "Loading Ad: 12%" or "Loading: 12%".
bool ParseLabel(const std::string& text, Label& out) {
  const std::string ad = "Loading Ad: ", plain = "Loading: ";
  std::string rest;
  if (text.rfind(ad, 0) == 0) {
    out.advert = true;
    rest = text.substr(ad.size());
  } else if (text.rfind(plain, 0) == 0) {
    out.advert = false;
    rest = text.substr(plain.size());
  } else {
    return false;
  }
  // Two characters are the least, a digit and the sign, so "Loading: %" is refused and std::stoi
  // never gets an empty string.
  if (rest.size() < 2 || rest.back() != '%') return false;
  rest.pop_back();
  for (char ch : rest)
    if (ch < '0' || ch > '9') return false;
  out.percent = std::stoi(rest);
  return true;
}

class LoadingSceneTest : public ::testing::Test {
 protected:
  LoadingSceneTest() { FreshLaunch(); }
  ~LoadingSceneTest() override { FreshLaunch(); }

  // The advert controller with distinct units, and the first interstitial loaded as the main
  // menu leaves it.
  void StartAdverts() {
    tw.LoadJson(testing_ads::AdsScene(testing_ads::kUnits));
    tw.Step();
    MobAdsNetwork::loadFirstInterstitial();
    tw.Step();
    ASSERT_TRUE(MobAdsNetwork::interstitial->IsLoaded());
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : tw.log()) n += l == line;
    return n;
  }

  TestWorld tw;
};

TEST_F(LoadingSceneTest, LabelsAndTheAdvertStepOnTheWayToEachScene) {
  // Only the flag together with scene 2 makes an attempt. The flag with scene 1 changes the labels
  // alone, and scene 2 without the flag gets neither.
  struct Case {
    const char* name;
    bool showVideoAd;
    int32_t sceneNumber;
    bool advertLabels;  // "Loading Ad: " up to the 20% mark
    bool attempt;       // counted, shown and the next unit requested
  } cases[] = {
      {"level button into a level", true, 2, true, true},
      {"level button to another scene", true, 1, true, false},
      {"menu to selection", false, 1, false, false},
      {"gameplay back to selection", false, 1, false, false},
      {"back to the menu", false, 0, false, false},
      {"replay without the flag", false, 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLaunch();
    StartAdverts();
    tw.ClearRecords();
    LoadingScene::showVideoAd = c.showVideoAd;
    LoadingScene::LoadScene(c.sceneNumber);
    tw.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScene");
    // The Ref reads null once the component is destroyed, which is how the loop below sees the
    // loading scene go.
    engine::Ref<LoadingScene> loading = tw.Get("LoadingScene").GetComponent<LoadingScene>();
    std::vector<std::string> labels;
    bool fadedOut = false;
    for (int frame = 0; loading.get() && frame < 300; ++frame) {
      labels.push_back(loading->label());
      ASSERT_EQ(loading->label(),
                tw.Get("Canvas/PercentageText").GetComponent<engine::Text>()->text);
      // Overwritten on each frame with a full bar, so the last such frame decides; it stays false
      // if the bar never fills.
      if (loading->isBarFilled()) fadedOut = ScreenFader::instance->FadingDirection == 1;
      tw.Step();
    }
    ASSERT_FALSE(loading.get()) << "still loading";
    EXPECT_TRUE(fadedOut);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, LoadingScene::SceneName(c.sceneNumber));
    EXPECT_EQ(Count("I .....................Loading The Desired Scene....................."), 1);

    // Advert labels first, up to 20%; plain ones from the mark on, rising to 100%.
    int advertLabels = 0, last = -1;
    for (size_t i = 0; i < labels.size(); ++i) {
      Label l{};
      ASSERT_TRUE(ParseLabel(labels[i], l)) << labels[i];
      EXPECT_GE(l.percent, last) << labels[i];
      last = l.percent;
      if (l.advert) {
        // The count equals i only while the labels so far were all advert ones. For advert,
        // advert, plain, advert the last has i = 3 but a count of 2, and fails.
        EXPECT_EQ(advertLabels, static_cast<int>(i)) << "advert label after a plain one";
        EXPECT_LE(l.percent, 20) << labels[i];
        ++advertLabels;
      } else if (advertLabels == static_cast<int>(i) && c.advertLabels) {
        // Reached for the first plain label only: after five advert labels that is i = 5, and from
        // i = 6 on the count lags behind.
        EXPECT_GE(l.percent, 20) << labels[i];
      }
    }
    EXPECT_EQ(advertLabels > 0, c.advertLabels);
    EXPECT_EQ(labels.back(), "Loading: 100%");
    EXPECT_FALSE(LoadingScene::showVideoAd);

    // StartAdverts made one interstitial and ClearRecords leaves it counted, so the creation count
    // below is 1 without an attempt and 2 with one.
    EXPECT_EQ(LoadingScene::AdNumber, c.attempt ? 1 : 0);
    EXPECT_EQ(Count("I .....................Mediation Showed....................."),
              c.attempt ? 1 : 0);
    EXPECT_EQ(ads::TestAdNetwork::view().screen == ads::TestAdNetwork::Screen::Interstitial,
              c.attempt);
    // The first attempt asks for the first unit again.
    EXPECT_EQ(ads::TestAdNetwork::record().interstitialsCreated, c.attempt ? 2 : 1);
    EXPECT_EQ(MobAdsNetwork::interstitial->adUnitId(), "pub/first");
  }
}

TEST_F(LoadingSceneTest, AttemptsChooseTheNextUnit) {
  StartAdverts();
  LoadingScene::LoadScene(2);
  tw.Step();
  auto* loading = tw.Get("LoadingScene").GetComponent<LoadingScene>();
  // Entry n - 1 is the unit requested after attempt n: the second at multiples of 5, else the
  // third at even numbers, else the first. Attempt 10 is both and gets the second, so 5 goes
  // before 2.
  const char* next[] = {"pub/first", "pub/third", "pub/first", "pub/third", "pub/second",
                        "pub/third", "pub/first", "pub/third", "pub/first", "pub/second"};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    LoadingScene::showVideoAd = true;
    loading->showAds();
    EXPECT_FALSE(LoadingScene::showVideoAd);
    EXPECT_EQ(LoadingScene::AdNumber, n);
    EXPECT_EQ(MobAdsNetwork::interstitial->adUnitId(), next[n - 1]);
  }
}

// With 7 the bar fills and the fade-out starts, but no scene takes over and no error is logged.
TEST_F(LoadingSceneTest, AnUnknownNumberLeavesTheLoadingSceneUp) {
  LoadingScene::LoadScene(7);
  tw.Step();
  tw.StepSeconds(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScene");
  EXPECT_EQ(tw.Get("LoadingScene").GetComponent<LoadingScene>()->label(), "Loading: 100%");
  EXPECT_EQ(ScreenFader::instance->FadingDirection, 1);
  EXPECT_TRUE(tw.Errors().empty());
}

}  // namespace
}  // namespace coalside
