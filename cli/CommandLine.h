#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "base/Result.h"
#include "cli/Console.h"
#include "conversation/BoardChannel.h"
#include "fleet/BoardReport.h"
#include "fleet/FleetLimits.h"

namespace quorvane {

// What every command that asks a board shares, besides the limits of fleet/FleetLimits.h.
inline constexpr int kDefaultSearchMs = 2000;

inline constexpr int kDefaultPortWaitS = 300;

// A step of a command: what it yields, or the exit status the command ends with, the step
// having said why. Each command is a chain of them.
template <class T>
using Step = Result<T, int>;

// Parses a command's arguments (args[0] is the command's name); every command also takes
// --port-wait SECONDS. Ends the command after --help (kSuccess) or a usage error (kBadInput).
Step<void> ParseCommand(QCommandLineParser& parser, const QStringList& args, const QString& usage,
                        const QString& description, Console& console);

// A board's address as the command line takes it: dotted IPv4 of one host; nothing is resolved.
Step<std::string> BoardAddressArgument(const QString& text, Console& console);

// --json: the run's one JSON document on standard output (cli/Report.h); each command turns
// the console to it (Console::SetJson) once it has read its options.
QCommandLineOption JsonReportOption();

// --timeout SECONDS: how long to wait for each answer of a board (default 1; asked 3 times).
QCommandLineOption TimeoutOption();
// The patience --timeout asks for; kBadInput (after a message) when malformed.
Step<Patience> AnswerPatience(const QCommandLineParser& parser, Console& console);

// The search wait of --wait SECONDS in milliseconds; kBadInput (after a message) when malformed.
Step<int> SearchWaitMs(const QCommandLineParser& parser, Console& console);

// --port-wait SECONDS in milliseconds (default 300 s); kBadInput (after a message) when
// malformed.
Step<int> PortWaitMs(const QCommandLineParser& parser, Console& console);

// The endpoint on the tool's port. While another program holds the port it waits for it, up to
// --port-wait seconds (default 300), so runs started together take turns; kPortBusy when the
// port stays busy, kBadInput when the option is malformed (after a message).
Step<std::unique_ptr<DeviceLink>> OpenLink(const QCommandLineParser& parser, Console& console);

}  // namespace quorvane
