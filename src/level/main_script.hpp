#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/data/audio_clip.hpp"
#include "platform/data/sprite.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/sys/process_state.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

class ClickToItemGenerationScript;

// The gameplay scene's controller: turns the level settings and the saved purchases into the
// scene's layout, and is where the other gameplay pieces find the pages, counters and effects.
class MainScript : public engine::Behaviour {
  ENGINE_COMPONENT(MainScript)
 public:
  static inline engine::Ref<MainScript> instance;
  ENGINE_RESET_STATIC(instance);
  // A station tutorial is on screen: the timer and every patience bar stand still.
  static inline bool isTutorial = false;
  ENGINE_RESET_STATIC(isTutorial);

  engine::Ref<engine::Image> blackTexture;
  engine::Ref<engine::GameObject> StartingPage;
  engine::Ref<engine::GameObject> PausePage;
  engine::Ref<engine::GameObject> WinningPage;
  engine::Ref<engine::GameObject> LosingPage;
  engine::Ref<engine::GameObject> bottomBar;
  engine::Ref<engine::GameObject> menuButton;
  engine::Ref<engine::Text> customerCounterText;
  engine::Ref<engine::Text> coinsCounterText;
  engine::Ref<engine::Text> LevelNumberText;
  engine::Ref<engine::GameObject> timeCounter;
  engine::Ref<engine::Text> timeCounterText;
  std::string savingStartupString;
  engine::Sprite yellowStarImage;
  std::vector<engine::Ref<engine::GameObject>> arrayOfSectionContainer;
  engine::Ref<engine::GameObject> coinsDestinationPoint;
  std::shared_ptr<engine::AudioClip> coinsSound;
  engine::Ref<engine::ParticleSystem> coinRainPS;
  engine::Ref<engine::ParticleSystem> moneyRainPS;
  bool is3CustomerMorePower = false;
  bool isTimeBoostPower = false;
  bool isBurnProoferUse = false;
  engine::Ref<engine::GameObject> burner;
  engine::Ref<engine::GameObject> juicer;
  std::vector<engine::Ref<engine::GameObject>> arrayOfFriers{2};
  std::vector<engine::Ref<ClickToItemGenerationScript>> arrayOfTrays{2};
  bool isBBQPart = false;
  bool isJuicePart = false;
  bool isFiresPart = false;
  engine::Ref<engine::GameObject> BBQTutorial;
  engine::Ref<engine::GameObject> JuiceTutorial;
  engine::Ref<engine::GameObject> FriesTutorial;

  void Awake() override;
  void Start() override;
  void HideTutorials();

  // The coin counter text as a number (0 without one), and writing it back.
  int CoinsCounter() const;
  void SetCoinsCounter(int value);
  // Writes one of its texts, or logs that the content gave none.
  void SetText(const engine::Ref<engine::Text>& field, const char* what, const std::string& text);

 private:
  void LoadUserSelectedAudioState();
  void activeSectionAsProgrammed();
  void activeBoosts();
  void UnlockPurchasedItems();
};

// Decimal integers kept in on-screen texts; a text that holds no number reads as 0.
int ParseCounter(const std::string& text);

}  // namespace coalside
