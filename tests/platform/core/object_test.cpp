#include <gtest/gtest.h>

#include "platform/core/world.hpp"

using namespace engine;

TEST(Ref, ReadsNullAfterDestroyAndNeverRevives) {
  World world;
  GameObject* a = world.CreateObject("a");
  Ref<GameObject> ra(a);
  EXPECT_TRUE(ra);
  world.Destroy(a);
  EXPECT_TRUE(ra) << "destroy waits for the end of the frame";
  world.Step(1 / 60.0);
  EXPECT_FALSE(ra);
  // The freed slot is reused by the next object; the old handle must stay dead.
  GameObject* b = world.CreateObject("b");
  EXPECT_EQ(b->id().index, ra.id().index);
  EXPECT_FALSE(ra);
  EXPECT_THROW((void)ra->name, NullReference);
}
