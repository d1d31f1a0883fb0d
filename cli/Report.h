#pragma once

#include <QJsonObject>
#include <QString>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "settingsjson/SettingsDiff.h"

namespace quorvane {

// What became of one board, in words a script can match: exactly these.
enum class BoardStatus {
  Unchanged,
  Changed,
  WouldChange,
  Failed,
  NoAnswer,
  Refused,
  Saved,
  OldFirmware,
  NotRestorable,
  Sent,
  Answered,  // the board answered as one that took the command; nothing can confirm it
  Skipped,   // apply could not have done it (firmware below 2.0): said, but no failure
  Found,     // discover: the board answered the search
  Read,      // read: its settings are in the row
};

const char* StatusName(BoardStatus status);

struct BoardReport {
  std::string address;
  std::string idGbk;  // from the search; empty for an address given by hand
  BoardStatus status = BoardStatus::Failed;
  std::vector<FieldChange> diff;  // what differs (would change, changed, or failed to verify)
  QString error;                  // in words, for failed, no_answer, refused, ...
  QJsonObject more;               // what else the command knows (a file, a mode)
  bool changed = false;  // besides Changed: what the run changed off the board (a backup file)
  std::string network;   // the named network (--network) the board was found in, if any
};

// The one JSON document of a run with --json: {"boards": [...], "summary": {...}}, each board
// with address, id, status, changed, diff (field -> [before, after]) and error; the summary
// counts each status that occurred and the boards in all. Described by
// cli/quorvane-cli.schema.json.
QJsonObject ReportDocument(const std::vector<BoardReport>& boards);

// Prints the document on standard output when the run asked for JSON (or always, with force).
void PrintReport(const std::vector<BoardReport>& boards, Console& console, bool force = false);

}  // namespace quorvane
