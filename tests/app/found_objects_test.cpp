/*
 * Applies a series of changes to one world and, after each, compares the answers of KeptPath and
 * FindKept with a fresh FindPath. The changes build on each other, so their order matters.
 */
#include "app/found_objects.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "platform/core/world.hpp"

namespace coalside {
namespace {

// A kept answer is given again only while its object still stands at the path; after each
// change the kept path answers as the world's own search does.
TEST(FoundObjectsTest, KeptPathAnswersAsTheWorldAfterEachChange) {
  engine::World world;
  engine::GameObject* points = world.CreateObject("TrayPoints");
  engine::GameObject* point = world.CreateObject("TrayPoint2", points);
  engine::GameObject* other = world.CreateObject("Other");
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"renamed", [&] { point->name = "TrayPoint3"; }},
      {"another takes its place",
       [&] {
         other->name = "TrayPoint2";
         other->SetParent(points);
       }},
      {"parent renamed", [&] { points->name = "Seats"; }},
      {"moved under a new parent of that name",
       [&] {
         point->name = "TrayPoint2";
         point->SetParent(world.CreateObject("TrayPoints"));
       }},
      {"destroyed",
       [&] {
         world.Destroy(point);
         world.Step(1.0 / 60);
       }},
  };
  // Entry i is the answer after change i. Null stands where a rename or the destroy leaves nothing
  // at the path.
  const engine::GameObject* expected[] = {point, nullptr, other, nullptr, point, nullptr};
  // Created once, outside the loop, so an answer found before a change is still held when the next
  // one is asked for. A new one per turn would have nothing stale to test.
  KeptPath kept("TrayPoints/TrayPoint2");
  for (size_t i = 0; i < std::size(changes); ++i) {
    const Change& change = changes[i];
    change.make();
    engine::GameObject* found = world.FindPath("TrayPoints/TrayPoint2");
    EXPECT_EQ(found, expected[i]) << change.what;
    EXPECT_EQ(kept.Find(), found) << change.what;
    EXPECT_EQ(FindKept("TrayPoints/TrayPoint2"), found) << change.what;
  }
}
}  // namespace
}  // namespace coalside
