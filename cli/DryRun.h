#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Console.h"

namespace quorvane {

// --dry-run of the commands that send one command to one board: a script (the Ansible
// collection) checks every address and option of a run before any board is sent anything.
QCommandLineOption DryRunOption();

// Without --dry-run the run goes on. With it, the run ends where a real run would open the port:
// after the checks a real run makes (--port-wait included), it says "ADDRESS: COMMAND not sent
// (dry run)", reports the board as would_change with a "command" field and ends with the exit
// status.
Step<void> UnlessDryRun(const QCommandLineParser& parser, const std::string& ip,
                        const QString& command, Console& console);

}  // namespace quorvane
