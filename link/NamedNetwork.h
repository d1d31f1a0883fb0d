#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace quorvane {

// A network behind a router, named by the operator in CIDR form ("10.2.0.0/24"): a broadcast to
// 255.255.255.255 never reaches it, so its search goes to its directed broadcast and to each of
// its host addresses.
struct NamedNetwork {
  std::uint32_t base = 0;  // the network address, host byte order
  int prefix = 0;

  std::string Text() const;  // "10.2.0.0/24"
  std::uint32_t Mask() const;
  // /31 and /32 have no broadcast address: each of their addresses is a host.
  bool HasBroadcast() const { return prefix <= 30; }
  std::uint32_t Broadcast() const;
  bool Contains(std::uint32_t address) const { return (address & Mask()) == base; }
  // An address of the network a board can have: not the network's own nor its broadcast.
  bool IsHost(std::uint32_t address) const;
  // The host addresses, lowest first.
  std::vector<std::uint32_t> Hosts() const;

  bool operator==(const NamedNetwork&) const = default;
};

// The widest network searched: a /20, 4,096 addresses.
inline constexpr int kWidestNamedPrefix = 20;
// The pace of a sweep unless told otherwise, in datagrams a second.
inline constexpr int kDefaultSweepRate = 2000;
// The fastest pace a person may set: a search of a /20 then takes a quarter of a second.
inline constexpr int kMaxSweepRate = 20000;

// Why an entry is not a network that can be searched.
enum class NetworkRefusal {
  Malformed,    // not dotted IPv4 with /prefix
  NotANetwork,  // address bits set below the prefix
  TooWide,      // wider than /20
  NotSearched,  // 0/8, loopback, multicast or reserved
};

struct RefusedNetwork {
  std::string entry;  // as typed
  NetworkRefusal why = NetworkRefusal::Malformed;
  std::string meant;  // for NotANetwork: the network the entry lies in
};

Result<NamedNetwork, RefusedNetwork> ParseNetwork(std::string_view text);

// Entries separated by commas or blanks (ASCII or as a Chinese input method types them), each
// network once, in order; a network within another named one is left to the wider. The first
// refused entry refuses the whole text. An empty text names no network.
Result<std::vector<NamedNetwork>, RefusedNetwork> ParseNetworks(std::string_view text);

// The one of the networks an address lies in, or -1.
int NetworkIndexOf(const std::vector<NamedNetwork>& networks, std::uint32_t address);
// The networks' broadcast addresses, dotted: an answer naming one is no board's.
std::vector<std::string> NetworkBroadcasts(const std::vector<NamedNetwork>& networks);

// The networks as the box shows them: "10.2.0.0/24, 10.3.0.0/24".
std::string NetworksText(const std::vector<NamedNetwork>& networks);

// The refusal in the command line's words.
std::string RefusalText(const RefusedNetwork& refused);

std::string DottedAddress(std::uint32_t address);
bool ParseDottedAddress(std::string_view dotted, std::uint32_t& address);

}  // namespace quorvane
