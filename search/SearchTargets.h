#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "link/CommandLink.h"

namespace quorvane {

// What the search needs to know of one network interface of this machine.
struct NetworkInterface {
  std::string name;  // as the system shows it to people (Windows: 以太网, WLAN)
  bool up = false;
  bool loopback = false;
  std::vector<std::string> broadcasts;  // dotted, one per IPv4 address that has one
  // The system's internal name where it differs (Windows: ethernet_32768), also accepted.
  std::string systemName{};
  // Its IPv4 networks' own addresses (10.0.1.0 of 10.0.1.5/24), dotted: a datagram to one is
  // taken as a broadcast on that network, as to its broadcast address.
  std::vector<std::string> networkAddresses{};
};

// Where one search datagram goes: 255.255.255.255 (interface "*": wherever the routes send it)
// or the broadcast address of one interface.
struct SearchTarget {
  std::string interfaceName;
  std::string broadcast;
  bool operator==(const SearchTarget&) const = default;
};

inline constexpr char kLimitedBroadcast[] = "255.255.255.255";
inline constexpr char kAnyInterface[] = "*";

// The limited broadcast and the broadcast address of every up, non-loopback interface, each
// once: a board on a second adapter's network is found too, which the limited broadcast alone
// (sent where the default route goes) misses. With an interface name (shown or internal), that
// interface's broadcast addresses only.
std::vector<SearchTarget> SearchTargets(const std::vector<NetworkInterface>& interfaces,
                                        const std::string& onlyInterface = {});

// The broadcast addresses the search goes to, for BoardList::SetSearchedBroadcasts: an answer
// naming one is no board's.
std::vector<std::string> BroadcastsOf(const std::vector<SearchTarget>& targets);

// The addresses that reach a whole network of this machine (its broadcast addresses and its
// networks' own addresses), which a sweep of named networks leaves out.
std::set<std::uint32_t> LocalBroadcasts(const std::vector<NetworkInterface>& interfaces);

// Sends the search to every target; the targets it could not be sent to, in order.
std::vector<SearchTarget> SendSearch(CommandLink& link, const std::vector<SearchTarget>& targets);

}  // namespace quorvane
