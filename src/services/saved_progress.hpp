#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace coalside {

// Every saved key with its default on read. Flags count as set only at exactly 1, except
// "SoundStatus", "MusicStatus", "EffectsStatus" and "IsWeRated", which count when non-zero.
struct SavedKey {
  const char* name;
  int32_t defaultValue;
};

namespace keys {
inline constexpr SavedKey kCoins{"Coins", 0};
inline constexpr SavedKey kIsBurnerPurchased{"isBurnerPurchased", 0};
inline constexpr SavedKey kIsFryerPurchased{"isFryerPurchased", 0};
inline constexpr SavedKey kIsJuicerPurchased{"isJuicerPurchased", 0};
// Grill and fryer food never burns.
inline constexpr SavedKey kIsBurnProofPurchased{"isBurnProofPurchased", 0};
inline constexpr SavedKey k3CustomerMorePower{"3CustomerMorePower", 0};
inline constexpr SavedKey kTimeBoostPower{"TimeBoostPower", 0};
inline constexpr SavedKey kRemoveTimeBarPower{"RemoveTimeBarPower", 0};
inline constexpr SavedKey kUnlockAllLevels{"unlockAllLevels", 0};
inline constexpr SavedKey kSoundStatus{"SoundStatus", 1};
inline constexpr SavedKey kIsWeRated{"IsWeRated", 0};
// The settings page: music and effects under the master "SoundStatus" (1 on, 0 off), the
// assist mode (1 on) and the language (GameSettings::Language).
inline constexpr SavedKey kMusicStatus{"MusicStatus", 1};
inline constexpr SavedKey kEffectsStatus{"EffectsStatus", 1};
inline constexpr SavedKey kAssistMode{"AssistMode", 0};
inline constexpr SavedKey kLanguage{"Language", 0};
// Composite keys: the prefix followed by the level number.
inline constexpr const char* kPreviousCashLevelPrefix = "PreviousCashLevel";
// Best stars earned in a level, 0 to 3; never lowered.
inline constexpr const char* kLevelStarsPrefix = "LevelStars";
}  // namespace keys

// Reads and writes of the saved integers, through the engine's store.
class SavedProgress {
 public:
  static int32_t Get(const SavedKey& key);
  static int32_t Get(std::string_view key, int32_t defaultValue);
  static void Set(const SavedKey& key, int32_t value);
  static void Set(std::string_view key, int32_t value);
  static bool IsSet(const SavedKey& key) { return Get(key) == 1; }
  // Changes made by the store on the value the save holds, clamped to 32 bits, so that a
  // second copy of the game on the same save loses nothing; each returns the resulting value.
  static int32_t Add(const SavedKey& key, int64_t delta);
  static int32_t KeepHigher(std::string_view key, int32_t value);
  // Pays price in "Coins" for the flag key, once: false when the coins do not cover it or the
  // flag is set already (by this copy or another).
  static bool Buy(int64_t price, const SavedKey& flag);
  // "prefix" + decimal level number, no separator.
  static std::string Composite(std::string_view prefix, int level);
  static std::string PreviousCashKey(int level) {
    return Composite(keys::kPreviousCashLevelPrefix, level);
  }
  static std::string LevelStarsKey(int level) { return Composite(keys::kLevelStarsPrefix, level); }
};

}  // namespace coalside
