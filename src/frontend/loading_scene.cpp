/*
 * Carries a scene number across a scene change, fills a bar, then loads the scene of that number.
 * LoadScene keeps the number in a static, which the instance in the loading scene reads back.
 * Update drives the rest: it advances the fill, calls showAds at the advert mark if showVideoAd is
 * raised, and calls goToNextScene after the bar is full. Start resets the two flags that hold
 * these steps to once per pass.
 */
#include "frontend/loading_scene.hpp"

#include <algorithm>
#include <cmath>

#include "ads/mob_ads_network.hpp"
#include "frontend/screen_fader.hpp"
#include "platform/data/reflect.hpp"
#include "platform/data/scene_manager.hpp"
#include "platform/data/string_table.hpp"
#include "platform/sys/log.hpp"
#include "platform/time/time.hpp"

namespace coalside {

ENGINE_REGISTER(LoadingScene) {
  using L = LoadingScene;
  f.Field("LoadingBar", &L::LoadingBar)
      .Field("percentageText", &L::percentageText)
      .Show("LoadingTime", [](const L& l) { return l.loadingTime(); })
      .Show("barFilled", [](const L& l) { return l.isBarFilled(); })
      .Show("text", [](const L& l) { return l.label(); })
      .Show("interstitialLoaded", [](const L& l) { return l.pastAdvertMark(); })
      .Show("SceneNumber", [](const L&) { return L::sceneNumber(); })
      .Show("showVideoAd", [](const L&) { return L::showVideoAd; })
      .Show("AdNumber", [](const L&) { return L::AdNumber; });
}

const char* LoadingScene::SceneName(int32_t sceneNumber) {
  switch (sceneNumber) {
    case 0:
      return "1.MainScene";
    case 1:
      return "2.SelectionScene";
    case 2:
      return "3.GamePlayScene";
    default:
      return nullptr;
  }
}

void LoadingScene::LoadScene(int32_t sceneNumber) {
  SceneNumber = sceneNumber;
  engine::SceneManager::LoadSceneAsync(kSceneName);
}

void LoadingScene::Start() {
  fill_ = 0;
  if (RequireRef(LoadingBar, "a LoadingBar")) LoadingBar->SetFillAmount(0);
  barFilled = false;
  LoadingTime = 0.6f;
  interstitialLoaded = false;
}

void LoadingScene::Update() {
  float fill = LoadingBar ? LoadingBar->fillAmount() : fill_;
  if (fill < 1) {
    // At 0.6 per second the bar takes about 1.7 s, passing 20% at about 0.33 s; the clamp stops a
    // long frame from overshooting 1.
    fill_ = std::clamp(fill + LoadingTime * engine::Time::deltaTime(), 0.0f, 1.0f);
    if (LoadingBar) LoadingBar->SetFillAmount(fill_);
    if (fill_ * 100 >= 20 && !interstitialLoaded) {
      interstitialLoaded = true;
      if (showVideoAd) showAds();
    }
  } else if (!barFilled) {
    // Reached a frame after the fill gets to 1, so the label says 100% before the load starts; the
    // flag keeps later frames from starting it again.
    barFilled = true;
    // The fade-out and the background load run together.
    if (ScreenFader* fader = ScreenFader::instance.get()) fader->sceneLoaded(1);
    goToNextScene();
  }
  long percent = std::lround((LoadingBar ? LoadingBar->fillAmount() : fill_) * 100);
  text = engine::StringTable::Fill(
      showVideoAd ? engine::PlayerText("Loading Ad: {0}%") : engine::PlayerText("Loading: {0}%"),
      {std::to_string(percent)});
  if (engine::Text* label = percentageText.get()) label->text = text;
}

void LoadingScene::showAds() {
  // Lowered whether or not an advert follows, so the label changes from this frame on.
  showVideoAd = false;
  if (SceneNumber != 2) return;
  // Counted before the choice below, so attempts 1 to 6 ask for the first, third, first, third,
  // second and third units.
  ++AdNumber;
  engine::Log::Info(".....................Mediation Showed.....................");
  interstitialLoaded = true;
  MobAdsNetwork::ShowInterstitial();
  // The unit for the next time: every fifth attempt the second, else first and third by turns.
  if (AdNumber % 5 == 0)
    MobAdsNetwork::loadSecondInterstitial();
  else if (AdNumber % 2 == 1)
    MobAdsNetwork::loadFirstInterstitial();
  else
    MobAdsNetwork::loadThirdInterstitial();
}

void LoadingScene::goToNextScene() {
  engine::Log::Info(".....................Loading The Desired Scene.....................");
  // SceneName gives null for an unknown number, and then no load is started.
  if (const char* name = SceneName(SceneNumber)) engine::SceneManager::LoadSceneAsync(name);
}

}  // namespace coalside
