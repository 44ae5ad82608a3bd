/*
 * Works out the promotion server's base address and tells by text comparison alone whether an
 * address is local.
 */
#include "ads/promotion_server.hpp"

#include <cstdlib>

#ifndef COALSIDE_PROMO_SERVER_DEFAULT
#define COALSIDE_PROMO_SERVER_DEFAULT ""
#endif

namespace coalside {

std::string PromotionServer::BaseAddress() {
  std::string address = COALSIDE_PROMO_SERVER_DEFAULT;
  // Each later source overwrites the earlier one. An empty variable counts as unset, but an empty
  // override still wins and leaves no server.
  if (const char* env = std::getenv(kEnvironment); env != nullptr && *env != '\0') address = env;
  if (override_) address = *override_;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

bool PromotionServer::IsOnThisMachine(const std::string& address) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string s = scheme;
    if (address.rfind(s, 0) != 0) continue;
    for (const char* host : {"127.0.0.1", "localhost", "[::1]"}) {
      const std::string h = s + host;
      // The host must end here: localhost:8080 matches, localhost.example does not.
      if (address.rfind(h, 0) == 0 &&
          (address.size() == h.size() || address[h.size()] == ':' || address[h.size()] == '/'))
        return true;
    }
  }
  return false;
}

}  // namespace coalside
