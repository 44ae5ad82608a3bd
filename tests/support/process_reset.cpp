#include <gtest/gtest.h>

#include "platform/sys/process_state.hpp"

namespace testing_support {
namespace {

// The binary runs its tests in one process, in any order (CI shuffles them): each test starts
// with every static as the process started, whatever the one before left in them.
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
};

[[maybe_unused]] const bool g_listening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return true;
}();

}  // namespace
}  // namespace testing_support
