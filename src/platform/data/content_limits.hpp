#pragma once
#include <cstddef>

namespace engine {

// The most a content file may hold, checked when it is read, so that a slip in a file ends in
// a ContentError naming it instead of a crash, a hang or gigabytes spent. Each bound sits far
// above what the game's own content uses (in brackets) and well below where harm starts.

// An inclusive range a number read from content must lie in.
struct Bound {
  double min, max;
};

namespace limits {

// Bytes of one JSON file (27 KB): a 100 MB one took seconds to read, parse and free.
inline constexpr size_t kFileBytes = 4u << 20;
// Bytes of one sound or font (760 KB): each is read whole into memory to be checked.
inline constexpr size_t kMediaBytes = 64u << 20;
// Bytes of an --input script (the longest a test or tool writes is a few KB): it is read whole
// before the run, and a stream such as /dev/zero would otherwise fill the memory.
inline constexpr size_t kInputBytes = 16u << 20;
// Nesting of JSON values (13): readers walk values by recursion, one stack frame per level.
// Room for two levels per object of the deepest hierarchy (a node and its children) and more.
inline constexpr int kJsonDepth = 100;
// Elements of one array or members of one object (168 sprites): each becomes something built.
inline constexpr size_t kListLength = 4096;
// Characters of one string or key (78, a hint text): text is laid out and drawn every frame
// at its font size, so a huge one makes textures wider than any screen.
inline constexpr size_t kStringLength = 4096;
// Depth of the object hierarchy, prefabs included (6): building recurses per level, and every
// frame walks from each object up to its root.
inline constexpr int kHierarchyDepth = 32;
// Objects built by one load, prefab copies included (under 1000): each one is updated and drawn
// every frame.
inline constexpr size_t kObjects = 20000;
// Any number read into a float (2560): past it float steps are wider than a pixel and products
// of two such numbers overflow.
inline constexpr double kMagnitude = 1e6;

// Customers one level brings (6): each is a live copy of a customer prefab.
inline constexpr Bound kCustomers{0, 500};
// A time in seconds (level times of 140): a level or a wait of more than a day is a slip.
inline constexpr Bound kSeconds{0, 86400};
// Coins, prices and targets (60): a day's takings stay far inside a 32-bit sum.
inline constexpr Bound kCoins{0, 1000000};
// A count of particles alive or emitted at once (20): each is simulated and drawn per frame.
inline constexpr Bound kParticles{0, 10000};
// Particles emitted per second (22): more than kParticles a second only waits on the cap.
inline constexpr Bound kParticleRate{0, 10000};
// A font size in pixels (30): glyphs are drawn at that size, so a huge one takes gigabytes.
inline constexpr Bound kFontSize{1, 512};
// A size in pixels or world units (1920): never negative, never wider than a large texture.
inline constexpr Bound kSize{0, 16384};
// A factor a drawn size is multiplied by (0.95 for a pressed button): below 0 turns the picture
// inside out. An object's own scale may be negative, which mirrors it.
inline constexpr Bound kScaleFactor{0, 100};
// A fraction such as a volume or a random variation: 0 to 1.
inline constexpr Bound kFraction{0, 1};
// A camera's half-height in world units (3.2) and its width over height (1.5): 0 draws nothing.
inline constexpr Bound kCameraSize{0.01, 10000};
// The loading screen's destinations: 0 main menu, 1 level selection, 2 gameplay.
inline constexpr Bound kLoadingDestination{0, 2};
// A level number (1 to 20): levels are counted from 1; ten thousand is far past any table.
inline constexpr Bound kLevelNumber{1, 10000};

// The values of an enumeration (or a choice written as a number) of n members: 0 to n - 1.
constexpr Bound Members(int n) {
  return {0, n - 1.0};
}

}  // namespace limits
}  // namespace engine
