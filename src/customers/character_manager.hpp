#pragma once
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

// Who comes into the restaurant: the queue of hidden customer copies, their seating in random
// ranges on free seats with a fresh tray each, and the end of the level when nobody is left.
class CharacterManager : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterManager)
 public:
  static inline engine::Ref<CharacterManager> instance;
  ENGINE_RESET_STATIC(instance);

  std::vector<engine::Ref<engine::GameObject>> arrayOfTotalCharacter;
  std::vector<engine::Ref<engine::GameObject>> arrayOfCharactersInScene;
  int previousCharacterNumber = -1;
  std::vector<engine::Ref<engine::GameObject>> arrayOfCharacterSeats;
  std::vector<engine::Ref<engine::GameObject>> arrayOfTrays;
  std::vector<engine::Ref<engine::GameObject>> arrayOfTrayPoints;
  // Where each seat's customer shows the order bubble, from the customer's feet: every bubble
  // stays on the screen and clear of the status bar and of its neighbours. A seat without one
  // keeps the figure's own place.
  std::vector<engine::Vec2> arrayOfOrderPopupPlaces;
  bool youLose = false;
  int numberOfCustomerServed = 0;

  void Awake() override;
  void Start() override;

  void GenerateCharactersForThisScene(int number);
  int getAPureRandomCharacter();
  engine::Routine SendRangeOfCharacters();
  void sendNextCharacterToFront();

  // Seats with no child, in index order.
  std::vector<engine::GameObject*> FreeSeats() const;
};

}  // namespace coalside
