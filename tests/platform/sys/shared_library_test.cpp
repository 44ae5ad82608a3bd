#include "platform/sys/shared_library.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

// A library that is not there, or too old to have what the game calls, is said by name, so the
// one line the game writes before going on without it tells the player what to install.
TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndNamesWhatIsMissing) {
  SharedLibrary missing;
  EXPECT_FALSE(missing.Open({"libcoalside-none.so.1", "libcoalside-none.so"}));
  EXPECT_FALSE(missing.isOpen());
  EXPECT_NE(missing.why().find("libcoalside-none.so.1"), std::string::npos) << missing.why();
  EXPECT_NE(missing.why().find("libcoalside-none.so:"), std::string::npos) << missing.why();
  EXPECT_EQ(missing.Symbol("strlen"), nullptr);

  SharedLibrary c;
  ASSERT_TRUE(c.Open({"libcoalside-none.so.1", "libc.so.6"})) << c.why();
  EXPECT_TRUE(c.why().empty()) << c.why();
  decltype(&std::strlen) length = nullptr;
  ASSERT_TRUE(c.Bind("strlen", length));
  EXPECT_EQ(length("four"), 4u);
  decltype(&std::strlen) absent = &std::strlen;
  EXPECT_FALSE(c.Bind("coalside_no_such_function", absent));
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(c.why(), "libc.so.6 has no coalside_no_such_function");
}

}  // namespace
}  // namespace engine
