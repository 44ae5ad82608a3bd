#pragma once
#include <array>
#include <string>
#include <vector>

namespace engine {

enum class AddressFamily { None, IPv4, IPv6 };

// One address of one interface, as the operating system lists it.
struct NetworkInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  AddressFamily family = AddressFamily::None;
  std::array<unsigned char, 16> address{};  // network byte order; IPv4 uses the first 4 bytes
};

// Reachability is decided from the interface list alone: the decision is a pure function so it
// can be checked against made-up lists, and List() only reads the system.
class NetworkInterfaces {
 public:
  static std::vector<NetworkInterface> List();
  // True when some interface that is up and not loopback has an address other than a loopback,
  // all-zero or link-local one (those exist on a machine with no network at all).
  static bool AnyRoutable(const std::vector<NetworkInterface>& interfaces);
};

}  // namespace engine
