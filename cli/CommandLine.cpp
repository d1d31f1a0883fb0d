/*
 * Provides the command-line steps that every command shares. ParseCommand adds --help and
 * --port-wait to a command's options, prints the command's own usage line, and ends the command
 * after help or a usage error. SecondsMs turns a seconds option into milliseconds within a range,
 * and AnswerPatience, SearchWaitMs and PortWaitMs apply it with each option's default and limits.
 * OpenLink keeps trying to bind the tool's UDP port until --port-wait runs out, checking about
 * every 100 ms.
 */
#include "cli/CommandLine.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cmath>

#include "search/AddressList.h"
#include "text/GbkText.h"
#include "text/PrintableText.h"

namespace quorvane {

Step<void> ParseCommand(QCommandLineParser& parser, const QStringList& args, const QString& usage,
                        const QString& description, Console& console) {
  parser.setApplicationDescription(description);
  // The option answers to both -h and --help.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Shows this help."));
  parser.addOption(help);
  // Added here so every command accepts --port-wait, whether or not it opens a link.
  parser.addOption({QStringLiteral("port-wait"),
                    QStringLiteral("While another program holds UDP port 8114, wait up to this "
                                   "many seconds for it (default %1).")
                        .arg(kDefaultPortWaitS),
                    QStringLiteral("SECONDS")});
  // Messages name the command that was run; args.value(0) gives an empty name instead of failing
  // when args is empty.
  const QString name = QStringLiteral("quorvane-cli ") + args.value(0);
  if (!parser.parse(args)) {
    // The parser's error text, followed by the command's usage line.
    console.Err(name + QStringLiteral(": ") + parser.errorText());
    console.Err(QStringLiteral("usage: ") + name + u' ' + usage);
    return Failed(int{kBadInput});
  }
  if (parser.isSet(help)) {
    // Qt's own usage line knows nothing of the command's shape: ours replaces it.
    console.Out(QStringLiteral("usage: ") + name + u' ' + usage);
    // section(u'\n', 1) drops Qt's first help line, which is its own usage line, and keeps the
    // description and options.
    console.Out(parser.helpText().section(u'\n', 1));
    // Returning a failure stops the command, and the status it carries, kSuccess, makes the exit
    // 0.
    return Failed(int{kSuccess});
  }
  return {};
}

Step<std::string> BoardAddressArgument(const QString& text, Console& console) {
  auto address = ParseBoardAddress(text);
  if (!address) {
    // The address parser's reason, with the note that nothing was sent.
    console.Err(address.Error() + QStringLiteral("; nothing was sent"));
    return Failed(int{kBadInput});
  }
  return std::move(*address);
}

namespace {

// A number of seconds from 0 (or above it) up to a limit, in milliseconds; kBadInput after a
// message when malformed.
Step<int> SecondsMs(const QCommandLineParser& parser, const QString& name, int fallbackMs,
                    bool zeroAllowed, int maxSeconds, Console& console) {
  // The default is returned as given, already in milliseconds.
  if (!parser.isSet(name)) return fallbackMs;
  bool ok = false;
  const double seconds = parser.value(name).toDouble(&ok);
  // nan and inf parse too, and would make a wait that never ends.
  if (!ok || !std::isfinite(seconds) || seconds < 0 || (seconds == 0 && !zeroAllowed) ||
      seconds > maxSeconds) {
    console.Err(QStringLiteral("--%1 takes a number of seconds %2 and up to %3")
                    .arg(name, zeroAllowed ? QStringLiteral("from 0") : QStringLiteral("above 0"))
                    .arg(maxSeconds));
    return Failed(int{kBadInput});
  }
  // Fractions are kept down to the millisecond and truncated: "2.5" gives 2500. The largest value
  // allowed, 86400 s, gives 86,400,000, which fits in an int.
  return static_cast<int>(seconds * 1000);
}

}  // namespace

QCommandLineOption JsonReportOption() {
  return {QStringLiteral("json"),
          QStringLiteral("Print one JSON document: {\"boards\": [...], \"summary\": {...}} "
                         "(described by quorvane-cli.schema.json); the words for people go to "
                         "standard error.")};
}

QCommandLineOption TimeoutOption() {
  return {QStringLiteral("timeout"),
          QStringLiteral("How long to wait for each answer of a board, in seconds (default "
                         "%1; asked %2 times).")
              .arg(kReadPatience.waitMs / 1000)
              .arg(kReadPatience.attempts),
          QStringLiteral("SECONDS")};
}

Step<Patience> AnswerPatience(const QCommandLineParser& parser, Console& console) {
  const Step<int> waitMs =
      SecondsMs(parser, QStringLiteral("timeout"), kReadPatience.waitMs, false, 600, console);
  if (!waitMs) return Failed(waitMs.Error());
  // Only the wait changes; the number of attempts stays the read default.
  return Patience{*waitMs, kReadPatience.attempts};
}

Step<int> SearchWaitMs(const QCommandLineParser& parser, Console& console) {
  // --wait must be above 0 and at most 600 s, with the search default of 2000 ms.
  return SecondsMs(parser, QStringLiteral("wait"), kDefaultSearchMs, false, 600, console);
}

Step<int> PortWaitMs(const QCommandLineParser& parser, Console& console) {
  // --port-wait may be 0, meaning one try with no waiting, and at most a day; the default is 300
  // s.
  return SecondsMs(parser, QStringLiteral("port-wait"), kDefaultPortWaitS * 1000, true, 86400,
                   console);
}

Step<std::unique_ptr<DeviceLink>> OpenLink(const QCommandLineParser& parser, Console& console) {
  const Step<int> waitMs = PortWaitMs(parser, console);
  if (!waitMs) return Failed(waitMs.Error());
  // One deadline for the whole wait, however many tries it takes.
  const QDeadlineTimer deadline(*waitMs);
  bool said = false;
  for (;;) {
    // Each try makes a new DeviceLink, and IsBound tells whether it got the port.
    auto link = std::make_unique<DeviceLink>();
    if (link->IsBound()) return link;
    // With --port-wait 0 the deadline has already passed, so the first failed try ends the wait.
    if (deadline.hasExpired()) break;
    // The waiting notice is printed once, not on every retry.
    if (!said) {
      console.Err(QStringLiteral("UDP port %1 is in use by another program (the window, or "
                                 "another quorvane-cli); waiting up to %2 s for it")
                      .arg(DeviceLink::kLocalPort)
                      .arg(*waitMs / 1000.0));
      said = true;
    }
    // The system announces no freed port: look again shortly.
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(100, deadline.remainingTime())));
  }
  console.Err(QStringLiteral("UDP port %1 is still in use by another program; boards answer "
                             "only there, so nothing was sent")
                  .arg(DeviceLink::kLocalPort));
  // kPortBusy lets callers tell a busy port from bad input.
  return Failed(int{kPortBusy});
}

}  // namespace quorvane
