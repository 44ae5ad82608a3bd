/*
 * Decides when to ask for a rating, dims the screen, and stops the clock while the question is up.
 * Start does the counting, and ShowRateUsPopUp may still decline; once the dimming ends, the
 * pop-up appears and joins the pop-up stack. Either answer restarts the clock and goes through
 * HideRateUs, which undoes the rest.
 */
#include "frontend/rate_us_script.hpp"

#include "ads/mob_ads_network.hpp"
#include "platform/data/reflect.hpp"
#include "platform/net/http.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "services/pop_up_stack.hpp"
#include "services/saved_progress.hpp"

namespace coalside {

ENGINE_REGISTER(RateUsScript) {
  using R = RateUsScript;
  f.Field("blackTexture", &R::blackTexture)
      .Field("rateUsPopUp", &R::rateUsPopUp)
      .Field("isCounterBased", &R::isCounterBased)
      .Field("afterHowMuchIteration", &R::afterHowMuchIteration)
      .Show("iterationCounter", [](const R&) { return RateUsScript::counter(); })
      .Method("ShowRateUsPopUp", &R::ShowRateUsPopUp)
      .Method("rateUsButton", &R::rateUsButton)
      .Method("WillRateUsLaterButton", &R::WillRateUsLaterButton);
}

void RateUsScript::Awake() {
  instance = this;
}

void RateUsScript::Update() {
  // The answer is not needed; asking each frame is what lets the stack act on Back.
  PopUpStack::BackReachesScreen();
}

void RateUsScript::Start() {
  if (!isCounterBased) return;
  // With the default 4, the first start takes the counter from 0 to 4, the next three to 3, 2 and
  // 1; the fifth finds 1, offers the pop-up and wraps to 4.
  if (iterationCounter == 1) ShowRateUsPopUp();
  --iterationCounter;
  if (iterationCounter <= 0) iterationCounter = afterHowMuchIteration;
}

engine::Tween& RateUsScript::TweenDim(float alpha) {
  // The dimming keeps the colour the scene gave it; only its strength changes.
  engine::Color to = blackTexture->color;
  to.a = alpha;
  return engine::Tweens::Color(blackTexture, to, 0.5f);
}

void RateUsScript::ShowRateUsPopUp() {
  if (SavedProgress::Get(keys::kIsWeRated) != 0) return;
  if (engine::Http::Reachability() == engine::NetworkReachability::NotReachable) return;
  if (!blackTexture || !rateUsPopUp) {
    ReportMissing(gameObject(), blackTexture ? "rateUsPopUp" : "blackTexture");
    return;
  }
  // Raised before the fade, so the cover takes touches during the half second before the pop-up is
  // up.
  blackTexture->raycastTarget = true;
  engine::Ref<RateUsScript> self(this);
  TweenDim(0.5f).OnComplete([self] {
    // The tween ends later, when this object may be gone, so the reference is checked again.
    RateUsScript* live = self.get();
    if (!live || !live->rateUsPopUp) return;
    live->rateUsPopUp->SetActive(true);
    engine::Time::SetTimeScale(0);
    PopUpStack::Opened(live, live->rateUsPopUp.get(), [self] {
      if (RateUsScript* s = self.get()) s->WillRateUsLaterButton();
    });
  });
}

void RateUsScript::rateUsButton() {
  engine::Time::SetTimeScale(1);
  SavedProgress::Set(keys::kIsWeRated, 1);
  MobAdsNetwork::RateUs();
  HideRateUs();
}

void RateUsScript::WillRateUsLaterButton() {
  engine::Time::SetTimeScale(1);
  HideRateUs();
}

void RateUsScript::HideRateUs() {
  if (!blackTexture || !rateUsPopUp) return;
  blackTexture->raycastTarget = false;
  TweenDim(0);
  rateUsPopUp->SetActive(false);
  PopUpStack::Closed(rateUsPopUp.get());
}

}  // namespace coalside
