#include <QJsonDocument>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/SettingsText.h"
#include "conversation/SettingsReader.h"
#include "settingsjson/SettingsJson.h"

namespace quorvane {

int RunRead(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  parser.addOption({QStringLiteral("json"),
                    QStringLiteral("Print the settings as a settings file (what apply takes).")});
  parser.addOption(TimeoutOption());
  if (const Step<void> parsed = ParseCommand(
          parser, args, QStringLiteral("ADDRESS [--timeout SECONDS] [--json]"),
          QStringLiteral(
              "Reads a board's settings: sends \"read\" and waits 1 s (--timeout) for the "
              "parameter record, asking 3 times in all. Prints the fields "
              "the record carries, by the names settings files use."),
          console);
      !parsed) {
    return parsed.Error();
  }
  if (parser.positionalArguments().size() != 1) {
    console.Err(QStringLiteral("read takes one address"));
    return kBadInput;
  }
  const Step<std::string> ip = BoardAddressArgument(parser.positionalArguments()[0], console);
  if (!ip) return ip.Error();
  const Step<Patience> patience = AnswerPatience(parser, console);
  if (!patience) return patience.Error();
  Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
  if (!opened) return opened.Error();
  const std::unique_ptr<DeviceLink> link = *std::move(opened);
  BoardChannel channel(*link);
  const ReadResult read = ReadSettings(channel, *ip, *patience);
  if (!read) {
    console.Err(read.Error());
    return kFailed;
  }
  if (channel.Contradicted(*ip)) {
    console.Err(TwoAnswersMessage(*ip));
    return kFailed;
  }
  const QJsonObject view = JsonOfRecord(*read);
  if (parser.isSet(QStringLiteral("json"))) {
    const QJsonObject board{{QStringLiteral("address"), QString::fromStdString(*ip)}};
    console.Out(QString::fromUtf8(SettingsFileText(board, view)).trimmed());
  } else {
    console.Out(QString::fromStdString(*ip));
    for (const QString& line : SettingsLines(view)) console.Out(QStringLiteral("  ") + line);
  }
  return kSuccess;
}

}  // namespace quorvane
