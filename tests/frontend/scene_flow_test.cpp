/*
 * Walks the real scenes from the splash to the menu and the selection, and checks what each step
 * leaves behind: the active scene, the fade, the music object, the adverts, the store links and
 * the saved sound setting. Input goes in as taps or queued key events, and stepping the world lets
 * it take effect. Much of what is checked is static and survives a scene change, so the tests
 * start from FreshLaunch and put back the settings they switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/advert_state.hpp"
#include "frontend/back_button_script.hpp"
#include "frontend/loading_scene.hpp"
#include "frontend/main_scene.hpp"
#include "frontend/screen_fader.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/fx/animator.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/input/input.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/image.hpp"
#include "services/saved_progress.hpp"
#include "support/test_world.hpp"

namespace coalside {
namespace {

namespace ads = engine::ads;
using testing_ads::FreshLaunch;
using testing_support::TestWorld;

class SceneFlowTest : public ::testing::Test {
 protected:
  SceneFlowTest() { FreshLaunch(); }
  ~SceneFlowTest() override { FreshLaunch(); }

  std::string Active() { return engine::SceneManager::GetActiveScene().name; }
  // The walk reaches the persistent scene too, where the music object lives, so a leftover
  // duplicate shows up as a second entry.
  std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    tw.world.ForEachObject([&](engine::GameObject* o) {
      if (o->name == name) out.push_back(o);
    });
    return out;
  }

  TestWorld tw;
};

TEST_F(SceneFlowTest, TheSplashAnimatesItsLogoThenLoadsTheSecondSceneOfTheList) {
  tw.LoadScene("0.SplashScene");
  EXPECT_TRUE(tw.Get("Logo").GetComponent<engine::Animator>()->enabled());
  // The two waits bracket the change: the splash is still up after 2.4 s and gone by 2.6 s. Build
  // indices count from 0, so 1 is the second scene of the list.
  tw.StepSeconds(2.4);
  EXPECT_EQ(Active(), "0.SplashScene");
  tw.StepSeconds(0.2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(Active(), "1.MainScene");
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

TEST_F(SceneFlowTest, TheMenuSetsTheAdvertsGoingAfterItsDelay) {
  tw.LoadScene("1.MainScene");
  // Checked before the first explicit step, so these must be set without waiting for the delay.
  // The advert objects come later, between 0.6 s and 0.8 s.
  EXPECT_TRUE(MobAdsNetwork::FirstTimeFlag);
  EXPECT_EQ(MobAdsNetwork::packageName(), engine::Application::kPackageName);
  tw.StepSeconds(0.6);
  EXPECT_EQ(ads::TestAdNetwork::record().bannersCreated, 0);
  EXPECT_EQ(ads::TestAdNetwork::record().interstitialsCreated, 0);
  tw.StepSeconds(0.2);
  ASSERT_TRUE(MobAdsNetwork::bannerView);
  EXPECT_EQ(MobAdsNetwork::bannerView->adUnitId(), MobAdsNetwork::bannerUnit());
  ASSERT_TRUE(MobAdsNetwork::interstitial);
  tw.Step();
  EXPECT_TRUE(ads::TestAdNetwork::view().banner);
  EXPECT_TRUE(MobAdsNetwork::interstitial->IsLoaded());
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
}

TEST_F(SceneFlowTest, FadeThenLoadWaitsTheFadingSpeedInRealTime) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    FreshLaunch();
    tw.LoadScene("1.MainScene");
    tw.StepSeconds(1.3);  // the menu's own fade-in is over
    engine::Time::SetTimeScale(scale);
    ScreenFader* fader = ScreenFader::instance.get();
    ASSERT_TRUE(fader);
    float before = fader->opacity();
    tw.Tap("Canvas/PlayButton");
    EXPECT_TRUE(tw.Get("PlayHit").GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(fader->FadingDirection, 1);
    // At scale 1 the cover gains about 0.75 x 0.8 = 0.6, which clears the 0.5 asked for below. At
    // scale 0 it stands still, yet the scene must still change in the next 0.1 s.
    tw.StepSeconds(0.75);
    EXPECT_EQ(Active(), "1.MainScene");
    // The cover only moves on game time.
    if (scale == 0)
      EXPECT_EQ(fader->opacity(), before);
    else
      EXPECT_GT(fader->opacity(), before + 0.5f);  // 0.8 per second
    tw.StepSeconds(0.1);
    EXPECT_EQ(Active(), "LoadingScene");
    EXPECT_EQ(LoadingScene::sceneNumber(), 1);
    EXPECT_FALSE(LoadingScene::showVideoAd);
    engine::Time::SetTimeScale(1);
  }
}

TEST_F(SceneFlowTest, EveryVisitOfTheMenuLeavesExactlyOneMusicObject) {
  tw.LoadScene("1.MainScene");
  tw.Step();
  // A Ref, not a raw pointer, so that the checks after later loads can tell a destroyed object
  // from a living one.
  engine::Ref<engine::GameObject> first = MainScene::BgMusic;
  ASSERT_TRUE(first.get());
  EXPECT_EQ(first->scene(), &tw.world.persistentScene());
  // It plays on through the other scenes.
  for (const char* scene : {"LoadingScene", "2.SelectionScene"}) {
    tw.LoadScene(scene);
    tw.Step();
    ASSERT_TRUE(first.get()) << scene;
    EXPECT_TRUE(first->GetComponent<engine::AudioSource>()->isPlaying()) << scene;
  }
  for (int visit = 2; visit <= 3; ++visit) {
    SCOPED_TRACE(visit);
    // Taken before the load, because the visit replaces MainScene::BgMusic. The old object must go
    // and the new one stay, so the music of the latest visit is the one that survives.
    engine::Ref<engine::GameObject> kept = MainScene::BgMusic;
    tw.LoadScene("1.MainScene");
    tw.Step();
    EXPECT_FALSE(kept.get());
    std::vector<engine::GameObject*> music = Named("BgMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0], MainScene::BgMusic.get());
    EXPECT_EQ(music[0]->scene(), &tw.world.persistentScene());
    EXPECT_TRUE(music[0]->GetComponent<engine::AudioSource>()->isPlaying());
    tw.LoadScene("2.SelectionScene");
    tw.Step();
  }
}

TEST_F(SceneFlowTest, TheBackKeyLoadsTheNamedSceneDirectly) {
  tw.LoadScene("2.SelectionScene");
  tw.Step();
  // A background load would not be ready by the next frame without this.
  engine::SceneManager::SetWaitForBackgroundLoads(false);
  tw.StepSeconds(0.5);
  EXPECT_EQ(Active(), "2.SelectionScene");
  // LoadingScene::LoadScene would change this number to the menu's, so finding it unchanged at the
  // end shows that the loading scene was passed by.
  const int32_t handedOff = LoadingScene::sceneNumber();
  engine::Input::Queue({engine::Input::EventType::BackDown, {}});
  tw.Step();
  // No fade, no loading scene, no advert on the way.
  EXPECT_EQ(ScreenFader::instance->FadingDirection, -1);
  engine::Input::Queue({engine::Input::EventType::BackUp, {}});
  tw.Step();
  EXPECT_EQ(Active(), "1.MainScene");
  EXPECT_EQ(LoadingScene::sceneNumber(), handedOff);
  EXPECT_EQ(LoadingScene::AdNumber, 0);
  // The setting is static, so it is put back for the tests that run after this one.
  engine::SceneManager::SetWaitForBackgroundLoads(true);
}

TEST_F(SceneFlowTest, TheHomeButtonOfTheSelectionGoesBackToTheMainMenu) {
  tw.LoadScene("2.SelectionScene");
  tw.Step();
  engine::SceneManager::SetWaitForBackgroundLoads(false);
  tw.StepSeconds(0.5);
  tw.Tap("HUD/HomeButton");
  tw.Step();
  EXPECT_EQ(Active(), "1.MainScene");
  EXPECT_EQ(LoadingScene::AdNumber, 0);
  engine::SceneManager::SetWaitForBackgroundLoads(true);
}

TEST_F(SceneFlowTest, TheMenuButtonsOpenTheStorePage) {
  tw.LoadScene("1.MainScene");
  tw.Step();
  // The list of opened links is shared between tests, so old entries would break the exact
  // comparison below. The two equal links stand for one tap on each button.
  testing_ads::OpenedLinks().clear();
  engine::Application::SetOpener(&testing_ads::RecordLink);
  tw.Tap("Canvas/RateButton");
  tw.Tap("Canvas/MoreButton");
  std::string link = std::string("market://details?id=") + engine::Application::kPackageName;
  EXPECT_EQ(testing_ads::OpenedLinks(), (std::vector<std::string>{link, link}));
  EXPECT_EQ(Active(), "1.MainScene");
}

// A plain TEST, since the fixture would share one world, and its saved settings, between the
// cases.
TEST(SceneFlowSoundTest, TheSoundButtonWritesTheSettingAndSetsTheVolume) {
  struct Case {
    const char* name;
    int saved;  // -1: never written
    bool onAtStart;
    int savedAfterTap;
  } cases[] = {
      {"first start", -1, true, 0},
      {"switched off", 0, false, 1},
      {"switched on", 1, true, 0},
      {"any other value counts as on", 5, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLaunch();
    TestWorld world;  // an empty store each time
    // With -1 the key stays unwritten, which must count as on. A tap writes only 0 or 1: a saved 5
    // starts with the volume at 1, and the tap turns it into 0 and silences it.
    if (c.saved >= 0) SavedProgress::Set(keys::kSoundStatus, c.saved);
    world.LoadScene("1.MainScene");
    auto* image = world.Get("Canvas/SoundButton").GetComponent<engine::Image>();
    EXPECT_EQ(engine::AudioListener::volume(), c.onAtStart ? 1.0f : 0.0f);
    EXPECT_EQ(image->sprite.name, c.onAtStart ? "btn_sound_on" : "btn_sound_off");
    world.Tap("Canvas/SoundButton");
    EXPECT_EQ(SavedProgress::Get(keys::kSoundStatus), c.savedAfterTap);
    EXPECT_EQ(engine::AudioListener::volume(), c.onAtStart ? 0.0f : 1.0f);
    EXPECT_EQ(image->sprite.name, c.onAtStart ? "btn_sound_off" : "btn_sound_on");
  }
  // No fixture destructor does this here, so the reset after the last case is made by hand.
  FreshLaunch();
}

}  // namespace
}  // namespace coalside
