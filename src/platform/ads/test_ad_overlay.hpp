#pragma once
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace engine::ads {

// Draws the test network's adverts inside the game window, on a canvas of its own that
// survives scene loads ("TestAds", above every other canvas):
//   Banner        960 x 90 strip (640 x 90 for AdSize::Standard) at the top or bottom;
//   Interstitial  full screen with a "Close" button;
//   Rewarded      full screen with a real-time "Countdown" text and a "Skip" button, then a
//                 "Close" button once the countdown has ended.
// The banner darkens with the game when a pop-up or page dims the whole screen.
// The full-screen images catch the pointer, so nothing under them gets a press. Built the
// first time an advert shows. Each frame, before the frame's handlers, it ticks the network.
// The Back key skips or closes a full-screen advert, and the game does not see that press.
class TestAdOverlay : public WorldService {
 public:
  static constexpr int kOrder = -50;  // after input, before everything else of the frame
  static constexpr int kSortingOrder = Canvas::kOverlayOrder;

  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override { return PhaseBit(Phase::BeginFrame); }
  // Shows and hides the objects to match TestAdNetwork::view().
  void Sync(World& world);
  // Null until an advert has been on screen in this world.
  GameObject* root() const { return root_.get(); }

 private:
  void Build(World& world);

  Ref<GameObject> root_, banner_, interstitial_, rewarded_, skip_, rewardedClose_;
  Ref<Text> countdown_;
  Ref<Image> bannerShade_;
};

}  // namespace engine::ads
