/*
 * Fills a queue with random customer copies at the start, then moves them onto free seats in small
 * groups. A seat counts as taken while it has a child, so parenting a customer to it is the only
 * booking made here. Each seating pairs the customer with a fresh tray and asks for the order once
 * the arrival jump ends. When a group is requested with the queue empty and the seats all clear,
 * the level is ended instead.
 */
#include "customers/character_manager.hpp"

#include "customers/character_controller.hpp"
#include "level/game_play.hpp"
#include "level/main_script.hpp"
#include "level/progress/selection_scene.hpp"
#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/fx/animator.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/random.hpp"
#include "platform/tween/tweens.hpp"

namespace coalside {

ENGINE_REGISTER(CharacterManager) {
  using C = CharacterManager;
  f.Field("arrayOfTotalCharacter", &C::arrayOfTotalCharacter)
      .State("arrayOfCharactersInScene", &C::arrayOfCharactersInScene)
      .State("previousCharacterNumber", &C::previousCharacterNumber)
      .Field("arrayOfCharacterSeats", &C::arrayOfCharacterSeats)
      .Field("arrayOfTrays", &C::arrayOfTrays)
      .Field("arrayOfTrayPoints", &C::arrayOfTrayPoints)
      .Field("arrayOfOrderPopupPlaces", &C::arrayOfOrderPopupPlaces)
      .State("youLose", &C::youLose)
      .State("numberOfCustomerServed", &C::numberOfCustomerServed);
}

void CharacterManager::Awake() {
  instance = this;
}

void CharacterManager::Start() {
  GenerateCharactersForThisScene(SelectionScene::numberOfCharacterApears);
}

void CharacterManager::GenerateCharactersForThisScene(int number) {
  // Checked before the loop, because a draw from an empty array would give an index that does not
  // exist. A number of zero passes and leaves the queue empty.
  if (number > 0 && arrayOfTotalCharacter.empty()) {
    ReportMissing(gameObject(), "a customer figure in arrayOfTotalCharacter");
    return;
  }
  for (int i = 0; i < number; ++i) {
    int index = getAPureRandomCharacter();
    engine::Ref<engine::GameObject> copy = engine::Instantiate(arrayOfTotalCharacter[index].get());
    if (!copy) return;
    copy->SetParent(gameObject(), true);
    arrayOfCharactersInScene.emplace_back(copy);
  }
}

// Redraws until the figure differs from the last one: with three figures and 1 drawn before, only
// 0 or 2 is accepted. The starting value of -1 matches no index, so the first draw always stands.
int CharacterManager::getAPureRandomCharacter() {
  const int count = static_cast<int>(arrayOfTotalCharacter.size());
  int pick = engine::Random::Range(0, count);
  // With one figure only the draw has to repeat it.
  while (count > 1 && pick == previousCharacterNumber) pick = engine::Random::Range(0, count);
  previousCharacterNumber = pick;
  return pick;
}

// A null entry is skipped, so it can neither be offered to a customer nor counted as clear when
// the end of the level is decided.
std::vector<engine::GameObject*> CharacterManager::FreeSeats() const {
  std::vector<engine::GameObject*> free;
  for (auto& seat : arrayOfCharacterSeats)
    if (seat && seat->childCount() == 0) free.push_back(seat.get());
  return free;
}

engine::Routine CharacterManager::SendRangeOfCharacters() {
  co_await engine::Wait(0.1);
  engine::Log::Info("----------------------------------------------");
  const size_t freeSeats = FreeSeats().size();
  if (arrayOfCharactersInScene.empty()) {
    // An empty queue is not enough: customers still seated hold the end back. youLose is set here
    // so that a later call cannot end the level twice.
    if (freeSeats == arrayOfCharacterSeats.size() && !youLose) {
      youLose = true;
      engine::Log::Info("====== All Customers are served now ending the gameplay ======");
      if (GamePlay* play = RequireInstance(GamePlay::instance)) {
        play->gameStates = GameState::End;
        play->EndingState();
      }
    }
    co_return;
  }
  // Never all the free seats at once when three or more are free.
  int range = freeSeats < 3 ? 1 : engine::Random::Range(1, static_cast<int>(freeSeats));
  // With four seats free the draw gives 1 to 3, as the upper bound is excluded. With none free it
  // is still 1, and the send below returns without touching the queue.
  for (int place = 0; place < range; ++place) {
    if (arrayOfCharactersInScene.empty()) continue;
    sendNextCharacterToFront();
    // Longer than the one-second arrival jump, so a customer has landed before the next one sets
    // off.
    co_await engine::Wait(2.1);
  }
}

void CharacterManager::sendNextCharacterToFront() {
  std::vector<engine::GameObject*> free = FreeSeats();
  if (arrayOfCharactersInScene.empty() || free.empty()) return;
  engine::Log::Info("=> Sending a new character inside the screen. :)");
  engine::GameObject* seat = free[engine::Random::Range(0, static_cast<int>(free.size()))];
  engine::GameObject* customer = arrayOfCharactersInScene.front().get();
  // Removed before the null check, so a destroyed customer is dropped and cannot block the queue's
  // front.
  arrayOfCharactersInScene.erase(arrayOfCharactersInScene.begin());
  if (!customer) return;  // gone with whatever destroyed it
  engine::Ref<CharacterController> controller = Require<CharacterController>(customer);
  if (!controller) return;

  // This index links the seat to its tray template, tray point and bubble place, so those arrays
  // must keep the seats' order.
  size_t i = 0;
  for (size_t k = 0; k < arrayOfCharacterSeats.size(); ++k)
    if (arrayOfCharacterSeats[k] == seat) i = k;
  // Each seat has its tray template and its tray point at the same place.
  const std::string place = " at place " + std::to_string(i);
  engine::GameObject* trayTemplate = i < arrayOfTrays.size() ? arrayOfTrays[i].get() : nullptr;
  engine::GameObject* trayPoint =
      i < arrayOfTrayPoints.size() ? arrayOfTrayPoints[i].get() : nullptr;
  if (!trayPoint) {
    ReportMissing(gameObject(), "a tray point in arrayOfTrayPoints" + place);
    return;
  }
  // The tray is made before the customer is parented, so a failure here leaves the seat free.
  engine::Ref<engine::GameObject> tray = engine::Instantiate(trayTemplate);
  if (!tray) return;
  customer->SetParent(seat, true);
  tray->SetParent(trayPoint, true);
  // The template supplies the place and size, set after parenting so that they are not relative
  // leftovers of the new parent.
  tray->SetPosition(trayTemplate->position());
  tray->SetLocalScale(trayTemplate->localScale());
  tray->SetActive(true);

  controller->AssociatedTray = tray;
  if (MainScript* main = RequireInstance(MainScript::instance))
    main->SetText(main->customerCounterText, "a customerCounterText",
                  std::to_string(arrayOfCharactersInScene.size()));
  customer->SetActive(true);
  // Only the figure takes the seat's horizontal scale: a seat at -1 mirrors the customer but not
  // the order bubble.
  if (engine::GameObject* bones = customer->Find("Bones"))
    bones->SetLocalScale({seat->localScale().x, 1, 1});
  customer->SetPosition(seat->position());
  if (i < arrayOfOrderPopupPlaces.size())
    if (engine::GameObject* popup = customer->Find("OrderPopup")) {
      const engine::Vec2 at = arrayOfOrderPopupPlaces[i];
      // The bubble keeps its own depth; only x and y come from the seat's entry.
      popup->SetLocalPosition({at.x, at.y, popup->localPosition().z});
    }
  engine::Ref<CharacterController> who = controller;
  // The customer already stands at the seat, so this is three small hops on the spot. The order
  // starts on landing, and the reference is checked again because the customer may be gone by
  // then.
  engine::Tweens::Jump(engine::Ref<engine::GameObject>(customer), seat->position(), 0.1f, 3, 1.0f)
      .OnComplete([who] {
        CharacterController* c = who.get();
        if (!c) return;
        if (c->myOrderPanelAnimator) c->myOrderPanelAnimator->SetEnabled(true);
        c->StartCoroutine(c->GenerateOrder());
      });
}

}  // namespace coalside
