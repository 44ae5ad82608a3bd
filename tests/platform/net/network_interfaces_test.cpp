/*
 * Checks that NetworkInterfaces::AnyRoutable says yes just when a list holds an interface that is
 * up, is not loopback and has an address beyond link-local. The lists are built by hand, so the
 * result does not depend on the network of the machine running the test.
 */
#include "platform/net/network_interfaces.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The four bytes go to the front of the same array that an IPv6 address fills whole.
NetworkInterface V4(bool up, bool loopback, std::array<unsigned char, 4> a) {
  NetworkInterface item;
  item.up = up;
  item.loopback = loopback;
  item.family = AddressFamily::IPv4;
  std::copy(a.begin(), a.end(), item.address.begin());
  return item;
}

NetworkInterface V6(bool up, std::array<unsigned char, 16> a) {
  NetworkInterface item;
  item.up = up;
  item.family = AddressFamily::IPv6;
  item.address = a;
  return item;
}

// Leaves the family at its default, which stands for an interface with no address.
NetworkInterface NoAddress(bool up) {
  NetworkInterface item;
  item.up = up;
  return item;
}

TEST(NetworkInterfacesTest, ReachableOnlyWithAnUpNonLoopbackRoutableAddress) {
  const auto lo = V4(true, true, {127, 0, 0, 1});
  const auto lan = V4(true, false, {192, 168, 1, 20});
  const auto lanDown = V4(false, false, {192, 168, 1, 20});
  // 169.254.x.x, like fe80:: below, is link-local: a host can assign it to itself with no network
  // behind it.
  const auto autoconf = V4(true, false, {169, 254, 3, 4});
  const auto linkLocal6 = V6(true, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7});
  const auto global6 = V6(true, {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  struct Case {
    const char* name;
    std::vector<NetworkInterface> list;
    bool reachable;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"loopback only", {lo}, false},
      {"interface down", {lo, lanDown}, false},
      {"up without address", {lo, NoAddress(true)}, false},
      {"only link-local", {lo, autoconf, linkLocal6}, false},
      {"lan address", {lo, lan}, true},
      {"global ipv6", {lo, linkLocal6, global6}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkInterfaces::AnyRoutable(c.list), c.reachable) << c.name;
  }
}

}  // namespace
}  // namespace engine
