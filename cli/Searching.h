#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <optional>
#include <vector>

#include "boards/BoardList.h"
#include "cli/Console.h"
#include "link/DeviceLink.h"
#include "search/SearchTargets.h"

namespace quorvane {

// --wait SECONDS and --interface NAME.
QList<QCommandLineOption> SearchOptions();

// Where and how long to search, as the options say.
struct SearchPlan {
  std::vector<SearchTarget> targets;
  int waitMs = 0;
  QString onlyInterface;
};

// Checks the options against the machine before anything is sent. Nothing, after saying why,
// with the exit code set: bad input (a malformed wait, an interface that is not up), or no
// network interface a board could be reached on.
std::optional<SearchPlan> PlanSearch(const QCommandLineParser& parser, Console& console,
                                     int& exitCode);

// Searches as planned. Nothing, after saying why and naming what was tried, when no board
// answered.
std::optional<BoardList> SearchBoards(const SearchPlan& plan, DeviceLink& link, Console& console);

}  // namespace quorvane
