#pragma once
#include <optional>
#include <string>

#include "platform/sys/process_state.hpp"

namespace coalside {

// Where the promotion picture, link and switch come from. The base address is the command
// line's (--promo-server), else the environment's (COALSIDE_PROMO_SERVER), else the one this
// build was configured with (CMake's COALSIDE_PROMO_SERVER, empty by default). With none, no
// request is made.
class PromotionServer {
 public:
  static constexpr const char* kImagePath = "/orvane-ads/api/getAdImg?id=1";
  static constexpr const char* kLinkPath = "/orvane-ads/api/getAdPs?id=1";
  static constexpr const char* kStatusPath = "/orvane-ads/api/getAdStatus?id=1";
  static constexpr const char* kEnvironment = "COALSIDE_PROMO_SERVER";

  // The base address in force, without a trailing slash; empty when none is set.
  static std::string BaseAddress();
  // The command line's choice; nullopt to leave it to the environment and the build.
  static void SetOverride(std::optional<std::string> address) { override_ = std::move(address); }
  // A server on this machine needs no outside network.
  static bool IsOnThisMachine(const std::string& address);

 private:
  static inline std::optional<std::string> override_;
  ENGINE_RESET_STATIC(override_);
};

}  // namespace coalside
