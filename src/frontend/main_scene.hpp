#pragma once
#include "platform/core/behaviour.hpp"
#include "platform/sys/process_state.hpp"

namespace coalside {

// The main menu. Its "BgMusic" object is kept across scene loads, replacing the one kept from
// an earlier visit, and the adverts are set going 0.7 s after it starts.
class MainScene : public engine::Behaviour {
  ENGINE_COMPONENT(MainScene)
 public:
  static constexpr const char* kMusicObject = "BgMusic";
  static constexpr float kAdsDelay = 0.7f;

  // The kept music object; none until the first visit.
  static inline engine::Ref<engine::GameObject> BgMusic;
  ENGINE_RESET_STATIC(BgMusic);

  void Start() override;
  // Banner, then show it, then the first interstitial.
  void loadAds();
  // Both open the store page.
  void RateUsButton();
  void MoreFunButton();
};

}  // namespace coalside
