#include "customers/character_controller.hpp"

#include "customers/character_manager.hpp"
#include "customers/tray_manager.hpp"
#include "frontend/sound_manager.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/time/time.hpp"
#include "platform/time/tweens.hpp"

namespace coalside {

ENGINE_REGISTER(CharacterController) {
  using C = CharacterController;
  f.Field("orderPanelParent", &C::orderPanelParent)
      .Field("arrayOfOrderItems", &C::arrayOfOrderItems)
      .Field("timerBarImage", &C::timerBarImage)
      .Field("timeOfServing", &C::timeOfServing, engine::limits::kSeconds)
      .State("remainingTime", &C::remainingTime)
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
  if (engine::GameObject* popup = gameObject()->Find("OrderPopup"))
    myOrderPanelAnimator = popup->GetComponent<engine::Animator>();
  totalAmountToBePaid = 0;
  remainingTime = timeOfServing;
  isTimeStopperOn = MainScript::instance->isTimeBoostPower;
}

int CharacterController::GenerateAnOrder() {
  using S = SelectionScene;
  const MainScript& m = *MainScript::instance;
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
  engine::GameObject* entry = arrayOfOrderItems.at(index).get();
  entry->SetActive(true);
  TrayManager& tray = *AssociatedTray->GetComponent<TrayManager>();
  tray.activeObject = tray.arrayOfOrderType.at(index);
  tray.activeObject->SetActive(true);
  tray.currentCharacterPopUp = entry;
  for (size_t i = 0; i < entry->childCount(); i += 2)
    tray.arrayOfPopUpOrderList.push_back(entry->GetChild(i)->name);
  timeStart = true;
  customerReachedToTheLocation = true;
}

void CharacterController::Update() {
  if (!timeStart || isTimeStopperOn || MainScript::isTutorial) return;
  remainingTime -= engine::Time::deltaTime();
  timerBarImage->SetFillAmount(remainingTime / timeOfServing);
  const float f = timerBarImage->fillAmount();
  if (f > 0.3f && f <= 0.6f) {
    myAnimator->Play(characterAnimatorName + "_IDLE");
  } else if (f > 0.1f && f < 0.3f) {
    myAnimator->Play(characterAnimatorName + "_ANGRY");
    customerIsAngry = true;
  } else if (f <= 0 && customerIsAngry && !stop) {
    stop = true;
    engine::Log::Info("--------------- Meri Waja se--------------");
    StartCoroutine(SendCustomerToHome());
  }
}

void CharacterController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!customerReachedToTheLocation || !other || other->gameObject() != AssociatedTray.get()) return;
  engine::Log::Info("sending character to home as his/her order is served");
  SoundManager& sounds = *SoundManager::instance;
  // No cheer when the scene gives none.
  if (!sounds.arrayOfCheerUps.empty()) {
    int which = engine::Random::Range(0, static_cast<int>(sounds.arrayOfCheerUps.size()));
    sounds.PlayEffect(sounds.arrayOfCheerUps[which]);
  }
  trayHandedOver_ = true;
  engine::Ref<engine::GameObject> tray = AssociatedTray;
  engine::Tweens::Scale(tray, 0.0f, 0.5f);
  engine::Tweens::Move(tray, gameObject()->position(), 0.5f).OnComplete([tray] {
    if (engine::GameObject* t = tray.get()) {
      t->SetActive(false);
      engine::Destroy(t);
    }
  });
  StartCoroutine(SendCustomerToHome());
}

engine::Routine CharacterController::SendCustomerToHome() {
  timeStart = false;
  MainScript::instance->HideTutorials();
  if (customerGoingHome) co_return;
  customerGoingHome = true;
  if (myOrderPanelAnimator) myOrderPanelAnimator->Play("OrderPopUp_BackUp");
  co_await engine::Wait(1.0);
  engine::GameObject* seat = gameObject()->parent();
  TrayManager* tray = AssociatedTray ? AssociatedTray->GetComponent<TrayManager>() : nullptr;
  if (isCustomerServed) {
    CharacterManager::instance->numberOfCustomerServed += 1;
    // Held by handle across the waits below: the burst may go with the scene.
    engine::Ref<engine::GameObject> coins = engine::Instantiate(coinPrefab.get());
    coins->SetParent(seat, false);
    coins->SetLocalPosition({0, 0, 0});
    coins->SetActive(true);
    if (auto* ps = coins->GetComponent<engine::ParticleSystem>()) ps->Play();
    SoundManager::instance->PlayEffect(MainScript::instance->coinsSound);
    // A finished tray that was never handed over goes with its customer, so the seat's next
    // tray is the first child of the tray point again.
    if (!trayHandedOver_ && tray) {
      if (tray->juiceGlassObject) engine::Destroy(tray->juiceGlassObject.get());
      engine::Destroy(tray->gameObject());
    }
    co_await engine::Wait(1.0);
    for (int i = 0; i < 10; ++i) {
      MainScript& m = *MainScript::instance;
      m.SetCoinsCounter(m.CoinsCounter() + 1);
      co_await engine::Wait(0.01);
    }
    engine::Destroy(coins);
  } else if (tray) {
    if (tray->juiceGlassObject) engine::Destroy(tray->juiceGlassObject.get());
    engine::Destroy(tray->gameObject());
  }
  gameObject()->SetParent(nullptr, true);
  engine::Vec3 here = gameObject()->position();
  engine::Tweens::Jump(engine::Ref<engine::GameObject>(gameObject()), {here.x, here.y, 0}, 0.1f, 2,
                       1.0f);
  co_await engine::Wait(1.0);
  CharacterManager& flow = *CharacterManager::instance;
  flow.StartCoroutine(flow.SendRangeOfCharacters());
  co_await engine::Wait(0.1);
  engine::Destroy(gameObject());
}

}  // namespace coalside
