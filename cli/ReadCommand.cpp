/*
 * Implements the read command: it checks the arguments, opens the link, asks one board for its
 * parameter record through a BoardChannel and prints the record either as indented text lines or
 * as one report row with the record under "settings". Bad input ends the command with kBadInput
 * before any link is opened. After the board is asked, a failure still builds a report row
 * carrying a status and the error, so a --json run gets a row for the board however it ended.
 */
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Report.h"
#include "conversation/SettingsReader.h"
#include "settingsjson/SettingsJson.h"
#include "settingsjson/SettingsText.h"

namespace quorvane {

int RunRead(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  parser.addOption(JsonReportOption());
  parser.addOption(TimeoutOption());
  if (const Step<void> parsed = ParseCommand(
          parser, args, QStringLiteral("ADDRESS [--timeout SECONDS] [--json]"),
          QStringLiteral(
              "Reads a board's settings: sends \"read\" and waits 1 s (--timeout) for the "
              "parameter record, asking 3 times in all. Prints the fields "
              "the record carries, by the names settings files use. With --json the "
              "board's row holds them as \"settings\"; apply takes that document as "
              "its settings file."),
          console);
      !parsed) {
    // The failure carries the exit status the command returns.
    return parsed.Error();
  }
  // No address, or two or more, is refused with kBadInput before anything is opened.
  if (parser.positionalArguments().size() != 1) {
    console.Err(QStringLiteral("read takes one address"));
    return kBadInput;
  }
  const Step<std::string> ip = BoardAddressArgument(parser.positionalArguments()[0], console);
  if (!ip) return ip.Error();
  console.SetJson(parser.isSet(QStringLiteral("json")));
  const Step<Patience> patience = AnswerPatience(parser, console);
  if (!patience) return patience.Error();
  Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
  if (!opened) return opened.Error();
  // The link is declared before the channel, which keeps a pointer to it, so it is destroyed after
  // the channel.
  const std::unique_ptr<DeviceLink> link = *std::move(opened);
  BoardChannel channel(*link);
  const ReadResult read = ReadSettings(channel, *ip, *patience);
  BoardReport report;
  report.address = *ip;
  // Every failure after the board was asked goes through here: it writes the error, fills the row
  // and returns kFailed.
  const auto fail = [&](BoardStatus status, const QString& error) {
    console.Err(error);
    report.status = status;
    report.error = error;
    PrintReport({report}, console);
    return kFailed;
  };
  if (!read) return fail(BoardStatus::NoAnswer, read.Error());
  // Answers still waiting of the same kind but with another text make the read Failed rather than
  // printing either record.
  if (channel.Contradicted(*ip)) return fail(BoardStatus::Failed, TwoAnswersMessage(*ip));
  // Built once and used by both outputs, so the text lines and the JSON carry the same fields.
  const QJsonObject view = JsonOfRecord(*read);
  if (console.Json()) {
    report.status = BoardStatus::Read;
    report.more.insert(QStringLiteral("settings"), view);
    PrintReport({report}, console);
  } else {
    console.Out(QString::fromStdString(*ip));
    for (const QString& line : SettingsLines(view)) console.Out(QStringLiteral("  ") + line);
  }
  return kSuccess;
}

}  // namespace quorvane
