/*
 * Builds the one JSON document of a --json run from the reports of its boards, and prints it. Each
 * board becomes an entry while the summary counts each status name and the boards in all.
 */
#include "cli/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <map>

#include "settingsjson/SettingsJson.h"

namespace quorvane {

QJsonObject ReportDocument(const std::vector<BoardReport>& boards) {
  QJsonArray list;
  std::map<QString, int> counts;
  for (const BoardReport& board : boards) {
    QJsonObject diff;
    for (const FieldChange& change : board.diff) {
      // A field listed twice in the diff keeps its later change, since insert replaces a key
      // already present.
      diff.insert(change.field, QJsonArray{change.before, change.after});
    }
    // Starting from the extra keys puts command-specific data such as "settings" in the row, but
    // the fixed keys inserted after it replace any extra key of the same name.
    QJsonObject entry = board.more;
    entry.insert(QStringLiteral("address"), QString::fromStdString(board.address));
    entry.insert(QStringLiteral("id"), GbkTextValue(board.idGbk));
    const QString status = QString::fromUtf8(StatusName(board.status));
    entry.insert(QStringLiteral("status"), status);
    // True for the Changed status or whenever the report's own flag is set.
    entry.insert(QStringLiteral("changed"), board.status == BoardStatus::Changed || board.changed);
    entry.insert(QStringLiteral("diff"), diff);
    if (!board.error.isEmpty()) entry.insert(QStringLiteral("error"), board.error);
    if (!board.network.empty()) {
      entry.insert(QStringLiteral("network"), QString::fromStdString(board.network));
    }
    list.append(entry);
    // Counted by status name, so two Read boards and one NoAnswer give Read: 2 and NoAnswer: 1.
    ++counts[status];
  }
  // The total counts every board, whatever its status; with no boards the summary holds only total
  // 0.
  QJsonObject summary{{QStringLiteral("total"), static_cast<int>(boards.size())}};
  for (const auto& [status, count] : counts) summary.insert(status, count);
  return {{QStringLiteral("boards"), list}, {QStringLiteral("summary"), summary}};
}

void PrintReport(const std::vector<BoardReport>& boards, Console& console, bool force) {
  // Without JSON and without force nothing is printed; forcing prints the document even when JSON
  // was not switched on.
  if (!console.Json() && !force) return;
  console.Document(
      QString::fromUtf8(QJsonDocument(ReportDocument(boards)).toJson(QJsonDocument::Indented)));
}

}  // namespace quorvane
