/*
 * Turns the interface list into search targets, the broadcast strings of those targets, and a
 * numeric set of local broadcast and network addresses, and sends the search to each target.
 * SearchTargets' output feeds both SendSearch and BroadcastsOf.
 */
#include "search/SearchTargets.h"

#include <algorithm>

#include "link/NamedNetwork.h"

namespace quorvane {

std::vector<SearchTarget> SearchTargets(const std::vector<NetworkInterface>& interfaces,
                                        const std::string& onlyInterface) {
  std::vector<SearchTarget> targets;
  // The limited broadcast is added only without a filter; with a filter that matches no interface,
  // the list is empty.
  if (onlyInterface.empty()) targets.push_back({kAnyInterface, kLimitedBroadcast});
  for (const NetworkInterface& interface : interfaces) {
    if (!interface.up || interface.loopback) continue;
    if (!onlyInterface.empty() && interface.name != onlyInterface &&
        interface.systemName != onlyInterface) {
      continue;
    }
    for (const std::string& broadcast : interface.broadcasts) {
      // Two addresses in one subnet share a broadcast address: one search reaches it.
      const SearchTarget target{interface.name, broadcast};
      // Duplicates are judged on interface name and broadcast together, so one broadcast address
      // on two interfaces still gives two targets.
      if (std::find(targets.begin(), targets.end(), target) == targets.end()) {
        targets.push_back(target);
      }
    }
  }
  return targets;
}

std::vector<std::string> BroadcastsOf(const std::vector<SearchTarget>& targets) {
  std::vector<std::string> broadcasts;
  for (const SearchTarget& target : targets) broadcasts.push_back(target.broadcast);
  return broadcasts;
}

std::set<std::uint32_t> LocalBroadcasts(const std::vector<NetworkInterface>& interfaces) {
  std::set<std::uint32_t> broadcasts;
  for (const NetworkInterface& interface : interfaces) {
    // Both kinds of address go into one set; strings that ParseDottedAddress refuses are skipped.
    for (const auto* list : {&interface.broadcasts, &interface.networkAddresses}) {
      for (const std::string& dotted : *list) {
        std::uint32_t address = 0;
        if (ParseDottedAddress(dotted, address)) broadcasts.insert(address);
      }
    }
  }
  return broadcasts;
}

std::vector<SearchTarget> SendSearch(CommandLink& link, const std::vector<SearchTarget>& targets) {
  const std::string search(CommandText(Command::Search));
  std::vector<SearchTarget> unsent;
  for (const SearchTarget& target : targets) {
    // The "*" target goes out by the routes; every other target goes to its own broadcast address.
    const bool sent = target.interfaceName == kAnyInterface
                          ? link.BroadcastCommand(search)
                          : link.BroadcastCommandTo(search, target.broadcast);
    // A refused target is recorded and not retried; the others are still sent.
    if (!sent) unsent.push_back(target);
  }
  return unsent;
}

}  // namespace quorvane
