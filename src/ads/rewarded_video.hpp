#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/rewarded_ad.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/ui/graphic.hpp"

namespace coalside {

// One rewarded advert of the first ad network for the whole process, loaded once, 1 s after
// the first of these objects starts. A completed view only logs which scene the loading
// object sat in; nothing is granted.
class RewardedVideo : public engine::Behaviour {
  ENGINE_COMPONENT(RewardedVideo)
 public:
  enum class ActiveScene : int32_t { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

  static inline std::string PelorinRewardedVideoID = "test-publisher/rewarded-1";
  static inline std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
  static inline bool FirstTimeFlag = false;
  ENGINE_RESET_STATIC(PelorinRewardedVideoID);
  ENGINE_RESET_STATIC(rewardedAd);
  ENGINE_RESET_STATIC(FirstTimeFlag);

  ActiveScene activeScene = ActiveScene::MainMenu;

  void Start() override;
  void CreateAndLoadRewardedAd();
  // For buttons.
  void ShowRewardedAd();

  static void HandleRewardedAdLoaded();
  static void HandleRewardedAdFailedToLoad(const engine::ads::AdErrorEventArgs& args);
  static void HandleRewardedAdOpening();
  static void HandleRewardedAdFailedToShow(const engine::ads::AdErrorEventArgs& args);
  static void HandleRewardedAdClosed();
  void OnSuccess(const engine::ads::Reward& reward);

  // The log line of a completed view for a scene; null for a value outside the enumeration.
  static const char* SuccessLabel(ActiveScene scene);
  static const std::string& unitInUse() { return adUnitId; }

 private:
  static inline std::string RewardedInterstitialFinal;
  static inline std::string adUnitId;
  ENGINE_RESET_STATIC(RewardedInterstitialFinal);
  ENGINE_RESET_STATIC(adUnitId);
};

}  // namespace coalside

namespace engine {
template <>
struct NamedEnum<coalside::RewardedVideo::ActiveScene> {
  static const char* const* Names() {
    static const char* const names[] = {"MainMenu", "Selection", "Level", "Gameplay", nullptr};
    return names;
  }
};
template <>
struct FieldTraits<coalside::RewardedVideo::ActiveScene>
    : NamedEnumTraits<coalside::RewardedVideo::ActiveScene> {};
}  // namespace engine
