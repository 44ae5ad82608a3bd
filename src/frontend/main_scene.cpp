/*
 * Sets up the main menu: swaps the kept music for this visit's copy and, after a short delay,
 * starts the adverts.
 */
#include "frontend/main_scene.hpp"

#include "ads/mob_ads_network.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(MainScene) {
  f.Method("loadAds", &MainScene::loadAds)
      .Method("RateUsButton", &MainScene::RateUsButton)
      .Method("MoreFunButton", &MainScene::MoreFunButton);
}

void MainScene::Start() {
  // The music kept from an earlier visit goes before this visit's copy is kept.
  if (engine::GameObject* old = BgMusic.get()) engine::Destroy(old);
  engine::GameObject* music = nullptr;
  if (engine::Scene* scene = gameObject()->scene())
    for (const auto& root : scene->roots())
      if ((music = root->FindInSubtree(kMusicObject))) break;
  // Assigned even when no music was found, so the reference does not stay on the object just
  // destroyed.
  BgMusic = music;
  if (music) engine::World::Current().DontDestroyOnLoad(music);
  Invoke([this] { loadAds(); }, kAdsDelay);
}

void MainScene::loadAds() {
  MobAdsNetwork::loadBanner();
  MobAdsNetwork::showBanner();
  // LoadingScene shows an interstitial before asking for the next, so the first one is requested
  // here.
  MobAdsNetwork::loadFirstInterstitial();
}

void MainScene::RateUsButton() {
  MobAdsNetwork::RateUs();
}
void MainScene::MoreFunButton() {
  MobAdsNetwork::RateUs();
}

}  // namespace coalside
