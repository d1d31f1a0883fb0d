#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "cli/Console.h"
#include "conversation/BoardChannel.h"

namespace quorvane {

// What every command that asks a board shares.
inline constexpr Patience kReadPatience{1000, 3};
inline constexpr int kDefaultSearchMs = 2000;
inline constexpr int kRestartLimitMs = 30000;
// How many boards a fleet command asks at once over the one endpoint.
inline constexpr size_t kFleetWidth = 64;

inline constexpr int kDefaultPortWaitS = 300;

// Parses a command's arguments (args[0] is the command's name); every command also takes
// --port-wait SECONDS. False with the exit code set when the command must end here: after
// --help, or with a usage error.
bool ParseCommand(QCommandLineParser& parser, const QStringList& args, const QString& usage,
                  const QString& description, Console& console, int& exitCode);

// A board's address as the command line takes it: dotted IPv4 of one host; nothing is resolved.
std::optional<std::string> BoardAddressArgument(const QString& text, Console& console);

// --json: the run's one JSON document on standard output (cli/Report.h); each command turns
// the console to it (Console::SetJson) once it has read its options.
QCommandLineOption JsonReportOption();

// --timeout SECONDS: how long to wait for each answer of a board (default 1; asked 3 times).
QCommandLineOption TimeoutOption();
// The patience --timeout asks for; nothing (after a message) when malformed.
std::optional<Patience> AnswerPatience(const QCommandLineParser& parser, Console& console);

// The search wait of --wait SECONDS in milliseconds; nothing (after a message) when malformed.
std::optional<int> SearchWaitMs(const QCommandLineParser& parser, Console& console);

// --port-wait SECONDS in milliseconds (default 300 s); nothing (after a message) when malformed.
std::optional<int> PortWaitMs(const QCommandLineParser& parser, Console& console);

// The endpoint on the tool's port. While another program holds the port it waits for it, up to
// --port-wait seconds (default 300), so runs started together take turns; nothing, after a
// message and with the exit code set, when the port stays busy or the option is malformed.
std::unique_ptr<DeviceLink> OpenLink(const QCommandLineParser& parser, Console& console,
                                     int& exitCode);

// "10.0.0.5 (ID Board1)" or the address alone; the ID escaped for the terminal.
QString BoardLabel(const std::string& ip, const std::string& idGbk = {});

}  // namespace quorvane
