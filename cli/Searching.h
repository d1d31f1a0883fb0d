#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <memory>
#include <vector>

#include "boards/BoardList.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "link/DeviceLink.h"
#include "search/SearchTargets.h"

namespace quorvane {

// --wait SECONDS, --interface NAME, and the named networks: --network CIDR (repeatable),
// --rate N, --broadcast-only and --networks-only.
QList<QCommandLineOption> SearchOptions();

// Where and how long to search, as the options say.
struct SearchPlan {
  std::vector<SearchTarget> targets;  // none with --networks-only
  int waitMs = 0;
  QString onlyInterface;
  std::vector<NamedNetwork> networks;  // searched besides this machine's own networks
  int rate = kDefaultSweepRate;
  bool broadcastOnly = false;
};

// Checks the options against the machine before anything is sent. Ends the command, after
// saying why, on bad input (a malformed wait, rate or network, an interface that is not up:
// kBadInput) or when no network interface could reach a board (kNoInterface).
Step<SearchPlan> PlanSearch(const QCommandLineParser& parser, Console& console);

// Searches as planned. kFailed, after saying why and naming what was tried, when no board
// answered.
Step<BoardList> SearchBoards(const SearchPlan& plan, DeviceLink& link, Console& console);

// The boards a search as the options ask found, and the endpoint it was made on, which stays
// open for what the command sends them next.
struct Searched {
  std::unique_ptr<DeviceLink> link;
  BoardList boards;
};

// Plans, opens the endpoint and searches; ends the command as PlanSearch and OpenLink do, or
// with kFailed when no board answered.
Step<Searched> SearchAsAsked(const QCommandLineParser& parser, Console& console);

}  // namespace quorvane
