#pragma once

#include <QJsonArray>
#include <QString>
#include <atomic>
#include <vector>

#include "base/Result.h"
#include "boards/BoardList.h"
#include "clock/Clock.h"
#include "conversation/BoardChannel.h"
#include "fleet/BoardReport.h"

namespace quorvane {

// Each board's file name, given in the order of the boards' addresses: two boards of one ID get
// the same names run after run, whichever answered first, so that a backup into the folder of
// the last one never writes one board's settings over the other's file.
std::vector<QString> BackupFileNames(const std::vector<ListedBoard>& boards);

// What became of one board's backup.
struct BackedUp {
  BoardReport report;
  bool unwritten = false;  // its file could not be written: the backup as a whole failed
};

struct BackupChoices {
  Patience patience;
  bool dryRun = false;
  // Asks the board at the address its ID first and saves nothing when it is another board's:
  // for a list that may be older than the board's address.
  bool checkIdentity = false;
  // Set by whoever cancels the run: a board not yet read is left out.
  const std::atomic<bool>* cancelled = nullptr;
};

// Reads the board, then saves its settings as path (whole, owner-only, the disk waited for
// later) unless the file already holds them or the run is a dry run.
BackedUp BackUpBoard(BoardChannel& channel, const ListedBoard& board, const QString& path,
                     BackupChoices choices, RunNotes& notes);

// The index (unless it lists these boards already), then every file of the folder on the disk;
// why not, in words. When the files may not have reached the disk, no board counts as saved.
Result<void, QString> KeepIndex(const QString& folder, const std::vector<ListedBoard>& boards,
                                std::vector<BoardReport>& reports, const Clock& clock);

}  // namespace quorvane
