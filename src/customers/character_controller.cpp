/*
 * Runs one customer's visit, from the order through the wait to the way home. GenerateOrder shows
 * the order and then sets the two flags that let Update count patience down and let the trigger
 * accept the tray. A delivered tray and spent patience both lead to SendCustomerToHome, where
 * customerGoingHome lets a single run through. That routine pays out or clears the tray, asks
 * CharacterManager for the next customers and destroys this object.
 */
#include "customers/character_controller.hpp"

#include <cmath>

#include "customers/character_manager.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "services/game_settings.hpp"
#include "services/sound_manager.hpp"

namespace coalside {

ENGINE_REGISTER(CharacterController) {
  using C = CharacterController;
  // patienceSeconds is worked out when shown and not stored: a timeOfServing of 20 with a patience
  // factor of 1.5 reads 30.
  f.Field("orderPanelParent", &C::orderPanelParent)
      .Field("arrayOfOrderItems", &C::arrayOfOrderItems)
      .Field("timerBarImage", &C::timerBarImage)
      .Field("patienceAmberShape", &C::patienceAmberShape)
      .Field("patienceRedShape", &C::patienceRedShape)
      .Field("timeOfServing", &C::timeOfServing, engine::limits::kSeconds)
      .State("remainingTime", &C::remainingTime)
      .Show("patienceSeconds",
            [](const C& c) { return c.timeOfServing * GameSettings::PatienceFactor(); })
      .State("timeStart", &C::timeStart)
      .Field("coinPrefab", &C::coinPrefab)
      .Field("characterAnimatorName", &C::characterAnimatorName)
      .State("AssociatedTray", &C::AssociatedTray)
      .State("stop", &C::stop)
      .State("customerIsAngry", &C::customerIsAngry)
      .State("customerReachedToTheLocation", &C::customerReachedToTheLocation)
      .State("customerGoingHome", &C::customerGoingHome)
      .State("isTimeStopperOn", &C::isTimeStopperOn)
      .State("isCustomerServed", &C::isCustomerServed);
}

void CharacterController::Start() {
  myCollider = GetComponent<engine::BoxCollider2D>();
  myAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
  if (!myAnimator) ReportMissing(gameObject(), "an Animator on itself or a child");
  if (engine::GameObject* popup = gameObject()->Find("OrderPopup"))
    myOrderPanelAnimator = popup->GetComponent<engine::Animator>();
  RequireRef(timerBarImage, "a timerBarImage");
  totalAmountToBePaid = 0;
  remainingTime = timeOfServing;
  // The time boost is copied here once; Update tests this customer's copy and not MainScript's
  // flag.
  if (MainScript* main = RequireInstance(MainScript::instance))
    isTimeStopperOn = main->isTimeBoostPower;
}

// Returns an index used for both arrayOfOrderItems and arrayOfOrderType: 0 to 2 for the BBQ part,
// 3 to 5 for juice and 6 to 8 for fries. With two parts on, a coin toss picks the part and the
// SelectionScene flags are not asked; with one part, those flags narrow the range to what is
// switched on.
int CharacterController::GenerateAnOrder() {
  using S = SelectionScene;
  const MainScript* main = MainScript::instance.get();
  if (!main) return 0;
  const MainScript& m = *main;
  // Random::Range leaves out its upper bound, so the added 1 makes hi a possible result: pick(3,
  // 5) gives 3, 4 or 5.
  auto pick = [](int lo, int hi) { return engine::Random::Range(lo, hi + 1); };
  auto toss = [] { return engine::Random::Range(0, 2); };
  if (m.isBBQPart && m.isJuicePart) return toss() == 1 ? pick(0, 2) : pick(3, 5);
  if (m.isBBQPart && m.isFiresPart) return toss() == 1 ? pick(0, 2) : pick(6, 8);
  if (m.isJuicePart && m.isFiresPart) return toss() == 1 ? pick(3, 5) : pick(6, 8);
  if (m.isBBQPart) {
    if (S::isBBQOn && !S::isSteakOn && !S::isSausageOn) return 0;
    if (S::isBBQOn && S::isSteakOn && !S::isSausageOn) return pick(0, 1);
    return pick(0, 2);
  }
  if (m.isJuicePart) {
    if (S::isAppleJuiceOn && !S::isOrangeJuiceOn && !S::isStrawberryJuiceOn) return 3;
    if (S::isAppleJuiceOn && S::isOrangeJuiceOn && !S::isStrawberryJuiceOn) return pick(3, 4);
    return pick(3, 5);
  }
  if (m.isFiresPart) {
    if (S::isSaltyFriesOn && !S::isPapperFriesOn && !S::isSpicyFriesOn) return 6;
    if (S::isSaltyFriesOn && S::isPapperFriesOn && !S::isSpicyFriesOn) return pick(6, 7);
    return pick(6, 8);
  }
  return 0;
}

engine::Routine CharacterController::GenerateOrder() {
  co_await engine::Wait(0.9);
  const int index = GenerateAnOrder();
  const size_t at = static_cast<size_t>(index);
  const std::string place = " at place " + std::to_string(index);
  engine::GameObject* entry = at < arrayOfOrderItems.size() ? arrayOfOrderItems[at].get() : nullptr;
  if (!entry) {
    ReportMissing(gameObject(), "an order entry in arrayOfOrderItems" + place);
    co_return;
  }
  engine::Ref<TrayManager> found = Require<TrayManager>(AssociatedTray.get());
  if (!found) co_return;
  TrayManager& tray = *found;
  // Both the popup entry and the tray's look are checked before either is switched on, so a
  // missing one leaves no half-shown order.
  if (at >= tray.arrayOfOrderType.size() || !tray.arrayOfOrderType[at]) {
    tray.ReportMissing(tray.gameObject(), "an order look in arrayOfOrderType" + place);
    co_return;
  }
  entry->SetActive(true);
  tray.activeObject = tray.arrayOfOrderType[at];
  tray.activeObject->SetActive(true);
  tray.currentCharacterPopUp = entry;
  // Takes the names of every other child, starting with the first: with five children, those at 0,
  // 2 and 4 go on the tray's list.
  for (size_t i = 0; i < entry->childCount(); i += 2)
    tray.arrayOfPopUpOrderList.push_back(entry->GetChild(i)->name);
  // Set last, so patience does not run and a tray is not accepted until the order is in place.
  timeStart = true;
  customerReachedToTheLocation = true;
}

// Counts patience down and picks the figure's mood from the share that is left. Nothing moves
// before the order is shown, while the time stopper is on or during a tutorial.
void CharacterController::Update() {
  if (!timeStart || isTimeStopperOn || MainScript::isTutorial) return;
  // Without its bar or its figure's animator (said at the start) the customer just waits.
  if (!timerBarImage || !myAnimator) return;
  // Assist makes every moment of waiting count for less.
  remainingTime -= engine::Time::deltaTime() / GameSettings::PatienceFactor();
  timerBarImage->SetFillAmount(remainingTime / timeOfServing);
  const float f = timerBarImage->fillAmount();
  ShowPatience(f);
  if (f > 0.3f && f <= 0.6f) {
    myAnimator->Play(characterAnimatorName + "_IDLE");
  } else if (f > 0.1f && f < 0.3f) {
    myAnimator->Play(characterAnimatorName + "_ANGRY");
    customerIsAngry = true;
  } else if (f <= 0 && customerIsAngry && !stop) {
    // Update goes on running after this, so stop keeps later frames from starting the routine
    // again.
    stop = true;
    engine::Log::Info("--------------- Meri Waja se--------------");
    StartCoroutine(SendCustomerToHome());
  }
}

namespace {
constexpr double kPi = 3.14159265358979;
}  // namespace

// Picks the bar's sprite and opacity for the share f. The shapes are tried from amber to red, so a
// missing red shape leaves amber in place below a quarter, and with neither the full shape stays.
void CharacterController::ShowPatience(float f) {
  // The original sprite is kept before the first change, because the bar's own sprite is
  // overwritten below and could not be restored from there.
  if (!fullShapeKept_) fullShape_ = timerBarImage->sprite, fullShapeKept_ = true;
  const engine::Sprite* look = &fullShape_;
  if (f <= 0.5f && patienceAmberShape) look = &patienceAmberShape;
  if (f <= 0.25f && patienceRedShape) look = &patienceRedShape;
  if (*look) timerBarImage->sprite = *look;
  engine::Color c = timerBarImage->color;
  // Under a quarter it pulses twice a second, so it catches the eye from another station.
  c.a =
      f <= 0.25f ? static_cast<float>(0.7 + 0.3 * std::cos(engine::Time::time() * 4 * kPi)) : 1.0f;
  timerBarImage->color = c;
}

// Accepts only this customer's own tray, and only once the order has been shown.
void CharacterController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!customerReachedToTheLocation || !other || other->gameObject() != AssociatedTray.get())
    return;
  // The hand-over is one: the tray is taken at its first touch, and a finger still on it can
  // neither pull it away nor drop it back at its place (which would let it touch again).
  if (trayHandedOver_) return;
  if (auto* manager = AssociatedTray->GetComponent<TrayManager>()) manager->HandOver();
  engine::Log::Info("sending character to home as his/her order is served");
  // No cheer when the scene gives none.
  SoundManager* sounds = RequireInstance(SoundManager::instance);
  if (sounds && !sounds->arrayOfCheerUps.empty()) {
    int which = engine::Random::Range(0, static_cast<int>(sounds->arrayOfCheerUps.size()));
    sounds->PlayEffect(sounds->arrayOfCheerUps[which]);
  }
  trayHandedOver_ = true;
  // The tween's callback holds this handle and not a raw pointer, since the tray may already be
  // destroyed when the tween ends.
  engine::Ref<engine::GameObject> tray = AssociatedTray;
  engine::Tweens::Scale(tray, 0.0f, 0.5f);
  engine::Tweens::Move(tray, gameObject()->position(), 0.5f).OnComplete([tray] {
    if (engine::GameObject* t = tray.get()) {
      t->SetActive(false);
      engine::Destroy(t);
    }
  });
  // The tray shrinks away in 0.5 seconds, within the routine's first wait of 1 second, so it is
  // gone before the coins appear.
  StartCoroutine(SendCustomerToHome());
}

// Counts the customer as served, plays the coin sound and starts the burst beside the customer,
// under the same parent. The returned handle is empty when no copy could be made; otherwise the
// caller has to destroy the burst.
engine::Ref<engine::GameObject> CharacterController::StartPayout() {
  if (CharacterManager* flow = RequireInstance(CharacterManager::instance))
    flow->numberOfCustomerServed += 1;
  SoundManager* sounds = RequireInstance(SoundManager::instance);
  MainScript* main = RequireInstance(MainScript::instance);
  if (sounds && main) sounds->PlayEffect(main->coinsSound);
  engine::Ref<engine::GameObject> coins = engine::Instantiate(coinPrefab.get());
  if (!coins) return coins;
  coins->SetParent(gameObject()->parent(), false);
  coins->SetLocalPosition({0, 0, 0});
  coins->SetActive(true);
  if (auto* ps = coins->GetComponent<engine::ParticleSystem>()) ps->Play();
  return coins;
}

// Does nothing when the tray is already gone. The glass is destroyed through the tray's reference
// to it, so that has to happen before the tray goes.
void CharacterController::DropTray() {
  TrayManager* tray = AssociatedTray ? AssociatedTray->GetComponent<TrayManager>() : nullptr;
  if (!tray) return;
  if (tray->juiceGlassObject) engine::Destroy(tray->juiceGlassObject.get());
  engine::Destroy(tray->gameObject());
}

// Takes at least 2.1 seconds for an unserved customer and 3.2 for a served one, whose payout adds
// a second and ten short waits.
engine::Routine CharacterController::SendCustomerToHome() {
  // Stops Update's countdown at once, before the waits below.
  timeStart = false;
  if (MainScript* main = RequireInstance(MainScript::instance)) main->HideTutorials();
  if (customerGoingHome) co_return;
  // Set before the first wait, so a second start, such as a tray delivered just after patience ran
  // out, ends at the test above.
  customerGoingHome = true;
  if (myOrderPanelAnimator) myOrderPanelAnimator->Play("OrderPopUp_BackUp");
  co_await engine::Wait(1.0);
  // Held by handle across the waits below: the burst may go with the scene.
  engine::Ref<engine::GameObject> coins;
  if (isCustomerServed) coins = StartPayout();
  // A finished tray that was never handed over goes with its customer, so the seat's next
  // tray is the first child of the tray point again.
  if (!isCustomerServed || !trayHandedOver_) DropTray();
  if (isCustomerServed) {
    co_await engine::Wait(1.0);
    // Pays ten coins one at a time, so the counter is seen to climb.
    for (int i = 0; i < 10; ++i) {
      // Looked up again after every wait: the scene controller may be gone by now.
      if (MainScript* m = MainScript::instance.get()) m->SetCoinsCounter(m->CoinsCounter() + 1);
      co_await engine::Wait(0.01);
    }
    engine::Destroy(coins);
  }
  // Leaves the seat before the next customers are sent, keeping its place in the world for the
  // jump that follows.
  gameObject()->SetParent(nullptr, true);
  engine::Vec3 here = gameObject()->position();
  engine::Tweens::Jump(engine::Ref<engine::GameObject>(gameObject()), {here.x, here.y, 0}, 0.1f, 2,
                       1.0f);
  co_await engine::Wait(1.0);
  if (CharacterManager* flow = RequireInstance(CharacterManager::instance))
    flow->StartCoroutine(flow->SendRangeOfCharacters());
  co_await engine::Wait(0.1);
  engine::Destroy(gameObject());
}

}  // namespace coalside
