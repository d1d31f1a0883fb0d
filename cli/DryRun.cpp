/*
 * Defines --dry-run and the check that stops a one-board command where a real run would open its
 * port.
 */
#include "cli/DryRun.h"

#include "cli/Report.h"

namespace quorvane {

QCommandLineOption DryRunOption() {
  return {QStringLiteral("dry-run"),
          QStringLiteral("Check the address and every option as a real run does, then stop: "
                         "no port is opened and nothing is sent.")};
}

Step<void> UnlessDryRun(const QCommandLineParser& parser, const std::string& ip,
                        const QString& command, Console& console) {
  if (!parser.isSet(QStringLiteral("dry-run"))) return {};
  // --port-wait is read as a real run reads it, so a malformed value fails the dry run as well.
  if (const Step<int> portWait = PortWaitMs(parser, console); !portWait) {
    return Failed(portWait.Error());
  }
  console.Out(QString::fromStdString(ip) + QStringLiteral(": ") + command +
              QStringLiteral(" not sent (dry run)"));
  BoardReport report;
  report.address = ip;
  report.status = BoardStatus::WouldChange;
  report.more.insert(QStringLiteral("command"), command);
  PrintReport({report}, console);
  // A Failed step carrying kSuccess: the caller stops the run and returns its error, 0, as the
  // exit status.
  return Failed(int{kSuccess});
}

}  // namespace quorvane
