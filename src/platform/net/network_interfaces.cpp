/*
 * Copies the system's interface addresses into plain records and judges from them whether a
 * network may be reachable. List() makes one record per address entry, so an interface with two
 * addresses appears twice, and AnyRoutable() needs a single record to pass every test. Nothing is
 * sent, so true does not prove that a server answers.
 */
#include "platform/net/network_interfaces.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

bool RoutableAddress(const NetworkInterface& item) {
  const auto& a = item.address;
  switch (item.family) {
    case AddressFamily::IPv4:
      if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) return false;
      if (a[0] == 127) return false;
      return !(a[0] == 169 && a[1] == 254);
    case AddressFamily::IPv6: {
      bool zeroPrefix =
          std::all_of(a.begin(), a.begin() + 15, [](unsigned char b) { return b == 0; });
      if (zeroPrefix && (a[15] == 0 || a[15] == 1)) return false;  // :: and ::1
      // The prefix is 10 bits long, so only the top two bits of the second byte count: febf
      // matches (0xbf & 0xc0 is 0x80), fec0 does not.
      return !(a[0] == 0xfe && (a[1] & 0xc0) == 0x80);             // fe80::/10
    }
    case AddressFamily::None:
      return false;
  }
  return false;
}

}  // namespace

std::vector<NetworkInterface> NetworkInterfaces::List() {
  std::vector<NetworkInterface> out;
  ifaddrs* head = nullptr;
  // A failed query gives an empty list, which AnyRoutable() answers with false.
  if (getifaddrs(&head) != 0) return out;
  for (ifaddrs* it = head; it != nullptr; it = it->ifa_next) {
    NetworkInterface item;
    item.name = it->ifa_name != nullptr ? it->ifa_name : "";
    item.up = (it->ifa_flags & IFF_UP) != 0;
    item.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
    // Entries with no address or another family stay at None, which RoutableAddress() rejects.
    if (it->ifa_addr != nullptr && it->ifa_addr->sa_family == AF_INET) {
      const auto* sin = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
      item.family = AddressFamily::IPv4;
      std::memcpy(item.address.data(), &sin->sin_addr, 4);
    } else if (it->ifa_addr != nullptr && it->ifa_addr->sa_family == AF_INET6) {
      const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr);
      item.family = AddressFamily::IPv6;
      std::memcpy(item.address.data(), &sin6->sin6_addr, 16);
    }
    out.push_back(std::move(item));
  }
  freeifaddrs(head);
  return out;
}

bool NetworkInterfaces::AnyRoutable(const std::vector<NetworkInterface>& interfaces) {
  return std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterface& item) {
    return item.up && !item.loopback && RoutableAddress(item);
  });
}

}  // namespace engine
