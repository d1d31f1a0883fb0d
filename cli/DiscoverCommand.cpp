#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Report.h"
#include "cli/Searching.h"
#include "settingsjson/BoardJson.h"
#include "text/GbkText.h"
#include "text/PrintableText.h"
#include "text/TextColumns.h"

namespace quorvane {

int RunDiscover(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addOptions(SearchOptions());
  parser.addOption(JsonReportOption());
  if (const Step<void> parsed = ParseCommand(
          parser, args, QStringLiteral("[--wait SECONDS] [--interface NAME] [--json]"),
          QStringLiteral("Finds the boards on every network: sends \"ss\" from port 8114 "
                         "to 255.255.255.255 and to the broadcast address of every up "
                         "IPv4 interface but loopback (only NAME's with --interface), "
                         "and lists each board once, by address and ID, with the "
                         "interface its answer came in on."),
          console);
      !parsed) {
    return parsed.Error();
  }
  console.SetJson(parser.isSet(QStringLiteral("json")));
  const Step<Searched> searched = SearchAsAsked(parser, console);
  if (!searched) return searched.Error();
  const BoardList& boards = searched->boards;
  if (console.Json()) {
    std::vector<BoardReport> found;
    for (const ListedBoard& board : boards.Boards()) {
      BoardReport report;
      report.address = board.answer.ip;
      report.idGbk = board.answer.id;
      report.status = BoardStatus::Found;
      report.more = BoardJson(board);  // its version, key lock and interface as well
      found.push_back(std::move(report));
    }
    PrintReport(found, console);
    return kSuccess;
  }
  QList<QStringList> rows{{QStringLiteral("ADDRESS"), QStringLiteral("ID"),
                           QStringLiteral("VERSION"), QStringLiteral("PROHIBITED"),
                           QStringLiteral("INTERFACE")}};
  for (const ListedBoard& board : boards.Boards()) {
    // Board texts are escaped: an ID must not clear the screen or forge a row.
    rows.append({QString::fromStdString(board.answer.ip), PrintableText(FromGbk(board.answer.id)),
                 PrintableText(FromGbk(board.answer.version)),
                 board.answer.prohibited ? QStringLiteral("yes") : QStringLiteral("no"),
                 QString::fromStdString(board.interfaceName)});
  }
  // Aligned as the terminal shows them: a Chinese ID takes two columns a character.
  for (const QString& line : AlignColumns(rows)) console.Out(line);
  return kSuccess;
}

}  // namespace quorvane
