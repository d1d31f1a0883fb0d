#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "boards/BoardList.h"
#include "link/DeviceLink.h"
#include "search/SearchTargets.h"
#include "search/Sweep.h"

namespace quorvane {

// The interfaces of this machine, as the search sees them.
std::vector<NetworkInterface> SystemInterfaces();

// The names of the up interfaces, for telling a person what there is.
QStringList UpInterfaceNames();

struct SearchResult {
  BoardList boards;
  std::vector<SearchTarget> unsent;  // targets the search could not be sent to
  int impostors = 0;                 // answers naming another address than the one they came from
  int notBoards = 0;       // answers naming a broadcast, multicast or "this network" address
  size_t unsentSweep = 0;  // datagrams of the sweep the link refused
};

// Sends "ss" to every target and collects the answers for waitMs; with an interface name, only
// answers heard on it count, and only answers from the address they name count at all; an
// address no board can have (CanBeABoardAddress, with the targets' broadcasts) is never listed.
// onFound runs once per new board, as it is heard. With a sweep of named networks, the sweep
// goes out at its pace after the targets' search, waitMs counts from its last datagram, and an
// answer from a named network counts whichever interface it came in on.
SearchResult Discover(DeviceLink& link, const std::vector<SearchTarget>& targets, int waitMs,
                      const QString& onlyInterface = {},
                      const std::function<void(const ListedBoard&)>& onFound = {},
                      std::optional<Sweep> sweep = std::nullopt);

}  // namespace quorvane
