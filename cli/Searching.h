#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <optional>

#include "boards/BoardList.h"
#include "cli/Console.h"

namespace quorvane {

// --wait SECONDS and --interface NAME.
QList<QCommandLineOption> SearchOptions();

// Searches as the options say. Nothing, after saying why and naming what was tried, when no
// board answered or the search could not start.
std::optional<BoardList> SearchBoards(const QCommandLineParser& parser, Console& console);

}  // namespace quorvane
