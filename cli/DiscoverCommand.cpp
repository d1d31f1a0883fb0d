/*
 * Runs the discover command: it parses the search options and --json, lets SearchAsAsked find the
 * boards, and prints each listed board once, either as a found report in the run's JSON document
 * or as a row of an aligned text table.
 */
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
          parser, args,
          QStringLiteral("[--wait SECONDS] [--interface NAME] [--network CIDR]... [--rate N] "
                         "[--broadcast-only] [--networks-only] [--json]"),
          QStringLiteral("Finds the boards on every network: sends \"ss\" from port 8114 "
                         "to 255.255.255.255 and to the broadcast address of every up "
                         "IPv4 interface but loopback (only NAME's with --interface), "
                         "and lists each board once, by address and ID, with the "
                         "interface its answer came in on. With --network, also the networks "
                         "behind a router: their broadcast addresses and, paced, each of "
                         "their addresses."),
          console);
      !parsed) {
    return parsed.Error();
  }
  // Set before the search, so that under --json the search's words for people go to standard error
  // and standard output holds only the document.
  console.SetJson(parser.isSet(QStringLiteral("json")));
  const Step<Searched> searched = SearchAsAsked(parser, console);
  // A failed search ends the run with the search's own exit status, and nothing is listed.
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
      report.network = boards.NetworkTextOf(board);
      found.push_back(std::move(report));
    }
    PrintReport(found, console);
    // An empty list is still kSuccess: finding no board is no failure.
    return kSuccess;
  }
  // The network column only where networks were named.
  const bool named = !boards.NamedNetworks().empty();
  QList<QStringList> rows{{QStringLiteral("ADDRESS"), QStringLiteral("ID"),
                           QStringLiteral("VERSION"), QStringLiteral("PROHIBITED"),
                           QStringLiteral("INTERFACE")}};
  // The NETWORK header is added only when networks were named, and each row then gets one more
  // cell, so every row keeps the header's cell count.
  if (named) rows.front() << QStringLiteral("NETWORK");
  for (const ListedBoard& board : boards.Boards()) {
    // Board texts are escaped: an ID must not clear the screen or forge a row.
    rows.append({QString::fromStdString(board.answer.ip), PrintableText(FromGbk(board.answer.id)),
                 PrintableText(FromGbk(board.answer.version)),
                 board.answer.prohibited ? QStringLiteral("yes") : QStringLiteral("no"),
                 QString::fromStdString(board.interfaceName)});
    if (named) {
      const std::string network = boards.NetworkTextOf(board);
      // An empty network text becomes "-", so the cell is never blank and the columns stay
      // aligned.
      rows.back() << (network.empty() ? QStringLiteral("-") : QString::fromStdString(network));
    }
  }
  // Aligned as the terminal shows them: a Chinese ID takes two columns a character.
  for (const QString& line : AlignColumns(rows)) console.Out(line);
  // With no board found, only the header row is printed and the status is still kSuccess.
  return kSuccess;
}

}  // namespace quorvane
