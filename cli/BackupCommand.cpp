#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <atomic>
#include <numeric>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "cli/Report.h"
#include "cli/Searching.h"
#include "conversation/SettingsReader.h"
#include "conversation/SharedLink.h"
#include "files/WholeFile.h"
#include "settingsjson/BoardJson.h"
#include "settingsjson/SettingsFile.h"
#include "settingsjson/SettingsJson.h"
#include "text/GbkText.h"

namespace quorvane {

namespace {

// Owner-only, as they hold MQTT passwords and keys; a link planted at a file's name is
// replaced, never written through.
Step<void> WriteWhole(const QString& path, const QByteArray& bytes, Console& console, Sync sync) {
  const Result<void, QString> written =
      WriteFileWhole(path, bytes, {.sync = sync, .ownerOnly = true, .replaceLink = true});
  if (written) return {};
  console.Err(
      QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), written.Error()));
  return Failed(int{kFailed});
}

// A folder the user named: it may exist already, and its files are replaced board by board.
Step<QString> MadeChosenFolder(const QString& path, Console& console) {
  if (QDir().mkpath(path)) return path;
  console.Err(QStringLiteral("cannot make the folder ") + QDir::toNativeSeparators(path));
  return Failed(int{kFailed});
}

// A folder of the default name that no earlier run made: two backups in one second (two sites
// from one script) get stem, stem-2, stem-3, ... and never mix their files.
Step<QString> MadeNewFolder(const QString& stem, Console& console) {
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    const QString path = n == 1 ? stem : stem + u'-' + QString::number(n);
    if (QDir().mkdir(path)) return path;
    if (!QFileInfo::exists(path)) break;  // not taken, so it cannot be made at all
  }
  console.Err(QStringLiteral("cannot make a new folder named ") + QDir::toNativeSeparators(stem));
  return Failed(int{kFailed});
}

// Where the files go: the folder the user named, else a new one named for the moment.
Step<QString> MadeBackupFolder(const QCommandLineParser& parser, const Clock& clock,
                               Console& console) {
  return parser.isSet(QStringLiteral("out"))
             ? MadeChosenFolder(parser.value(QStringLiteral("out")), console)
             : MadeNewFolder(BackupFolderName(clock.Now()), console);
}

// Each board's file name, given in the order of the boards' addresses: two boards of one ID get
// the same names run after run, whichever answered first, so that a backup into the folder of
// the last one never writes one board's settings over the other's file.
std::vector<QString> FileNames(const std::vector<ListedBoard>& boards) {
  std::vector<size_t> order(boards.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto address = [&](size_t i) {
    return QHostAddress(QString::fromStdString(boards[i].answer.ip)).toIPv4Address();
  };
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return address(a) < address(b); });
  std::set<QString> taken;
  std::vector<QString> names(boards.size());
  for (const size_t i : order) {
    names[i] = BackupFileName(FromGbk(boards[i].answer.id),
                              QString::fromStdString(boards[i].answer.ip), taken);
  }
  return names;
}

// Whether path already is the file a backup would write: then it is left alone, so that a
// second backup of unchanged boards changes nothing. A link, or a file others may read, is not.
bool Holds(const QString& path, const QByteArray& bytes) {
  return HoldsWhole(path, bytes, {.ownerOnly = true});
}

// What became of one board: read, then saved as path (whole, the disk waited for later) unless
// the file already holds it or the run is a dry run.
struct BackedUp {
  BoardReport report;
  bool unwritten = false;  // its file could not be written: the backup as a whole failed
};

BackedUp BackUpBoard(const ListedBoard& board, const QString& path, SharedLink& shared,
                     Patience patience, bool dryRun, Console& console) {
  BoardReport report;
  report.address = board.answer.ip;
  report.idGbk = board.answer.id;
  if (!SupportsParameterRead(board.answer.version)) {
    report.status = BoardStatus::OldFirmware;
    report.error = QStringLiteral("firmware below 2.0; its settings cannot be read");
    return {report};
  }
  BoardChannel channel(shared);
  const ReadResult read = ReadSettings(channel, board.answer.ip, patience);
  if (!read) {
    report.status = BoardStatus::NoAnswer;
    report.error = read.Error();
    return {report};
  }
  if (channel.Contradicted(board.answer.ip)) {
    report.status = BoardStatus::Failed;
    report.error = TwoAnswersMessage(board.answer.ip);
    console.Err(BoardLabel(board.answer.ip, board.answer.id) + QStringLiteral(": ") + report.error +
                QStringLiteral("; nothing was saved for it"));
    return {report};
  }
  const QJsonObject settings = JsonOfRecord(*read);
  const QByteArray text = SettingsFileText(BoardJson(board), settings);
  const bool same = Holds(path, text);
  report.more.insert(QStringLiteral("file"), QFileInfo(path).fileName());
  // Kept byte for byte, but the write checks would refuse to send it back as it is.
  const Result<void, QString> checked = CheckWanted(settings);
  if (!checked) report.error = QStringLiteral("cannot be restored as it is: ") + checked.Error();
  if (dryRun) {
    report.status = same ? BoardStatus::Unchanged : BoardStatus::WouldChange;
    return {report};
  }
  if (!same && !WriteWhole(path, text, console, Sync::Later)) {
    report.more.remove(QStringLiteral("file"));
    report.status = BoardStatus::Failed;
    report.error = QStringLiteral("its file could not be written");
    return {report, true};
  }
  report.changed = !same;
  if (!checked) {
    report.status = BoardStatus::NotRestorable;
    report.error = checked.Error();
  } else {
    report.status = same ? BoardStatus::Unchanged : BoardStatus::Saved;
  }
  return {report};
}

// index.json's list: every board found, what the folder holds of it and its file. A board
// whose file was already there is "saved" as it was before, so the list of unchanged boards
// reads the same run after run.
QJsonArray IndexBoards(const std::vector<ListedBoard>& boards,
                       const std::vector<BoardReport>& reports) {
  QJsonArray index;
  for (size_t i = 0; i < boards.size(); ++i) {
    QJsonObject entry = BoardJson(boards[i]);
    const BoardStatus status =
        reports[i].status == BoardStatus::Unchanged ? BoardStatus::Saved : reports[i].status;
    entry.insert(QStringLiteral("status"), QString::fromUtf8(StatusName(status)));
    if (!reports[i].error.isEmpty()) entry.insert(QStringLiteral("error"), reports[i].error);
    if (reports[i].more.contains(QStringLiteral("file"))) {
      entry.insert(QStringLiteral("file"), reports[i].more.value(QStringLiteral("file")));
    }
    index.append(entry);
  }
  return index;
}

// Far above the index of the most boards a search lists.
constexpr qint64 kMaxIndexBytes = 64 * 1024 * 1024;

// Whether the index at path already lists these boards: then it is left with its time stamp,
// which says when its list last changed. Only a regular file kept from others counts (a pipe
// planted at the name would never end a read).
bool IndexLists(const QString& path, const QJsonArray& boards) {
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isFile() || info.size() > kMaxIndexBytes || !IsOwnerOnly(path)) {
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument before = QJsonDocument::fromJson(file.read(kMaxIndexBytes));
  return before.object().value(QStringLiteral("boards")) == boards;
}

QByteArray IndexText(const QJsonArray& boards, const Clock& clock) {
  const QJsonObject document{{QStringLiteral("written"), LocalTimeText(clock.Now())},
                             {QStringLiteral("boards"), boards}};
  return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// Waits until every file of the folder is on the disk; when that fails, no board counts as
// saved.
Step<void> SyncBackup(const QString& out, std::vector<BoardReport>& reports, Console& console) {
  const Result<void, QString> synced = SyncFolder(out);
  if (synced) return {};
  console.Err(QStringLiteral("cannot write %1: the files did not reach the disk: %2")
                  .arg(QDir::toNativeSeparators(out), synced.Error()));
  for (BoardReport& report : reports) {
    if (report.status != BoardStatus::Saved && report.status != BoardStatus::NotRestorable) {
      continue;
    }
    report.status = BoardStatus::Failed;
    report.error = QStringLiteral("its file may not have reached the disk: ") + synced.Error();
  }
  return Failed(int{kFailed});
}

// The index (unless it lists these boards already), then every file on the disk; when either
// fails, so does the backup.
Step<void> KeepIndex(const QString& out, const std::vector<ListedBoard>& boards,
                     std::vector<BoardReport>& reports, const Clock& clock, Console& console) {
  const QString path = QDir(out).filePath(kBackupIndexName);
  const QJsonArray index = IndexBoards(boards, reports);
  if (!IndexLists(path, index)) {
    if (Step<void> written = WriteWhole(path, IndexText(index, clock), console, Sync::Later);
        !written) {
      return written;
    }
  }
  return SyncBackup(out, reports, console);
}

// The run's last words: how many boards were saved (and how many of them had not changed),
// which were old or silent, which cannot be restored as they are; the exit status.
int SayWhatWasSaved(const std::vector<BoardReport>& reports, const QString& out, bool dryRun,
                    Console& console) {
  const auto count = [&](BoardStatus status) {
    return std::count_if(reports.begin(), reports.end(),
                         [&](const BoardReport& r) { return r.status == status; });
  };
  const auto unchanged = count(BoardStatus::Unchanged);
  const QString folder = QDir::toNativeSeparators(out);
  if (dryRun) {
    console.Out(QStringLiteral("would save %1 of %2 boards in %3; %4 of them unchanged (dry run)")
                    .arg(count(BoardStatus::WouldChange) + unchanged)
                    .arg(reports.size())
                    .arg(folder)
                    .arg(unchanged));
  } else {
    const auto saved = count(BoardStatus::Saved) + count(BoardStatus::NotRestorable) + unchanged;
    QString line =
        QStringLiteral("saved %1 of %2 boards in %3").arg(saved).arg(reports.size()).arg(folder);
    if (unchanged > 0) line += QStringLiteral("; %1 of them unchanged").arg(unchanged);
    console.Out(line);
  }
  if (const auto old = count(BoardStatus::OldFirmware); old > 0) {
    console.Out(QStringLiteral("firmware below 2.0, not read: %1").arg(old));
  }
  QStringList silent;
  for (const BoardReport& report : reports) {
    if (report.status == BoardStatus::NoAnswer) silent << BoardLabel(report.address, report.idGbk);
    if (report.status == BoardStatus::NotRestorable) {
      console.Trouble(BoardLabel(report.address, report.idGbk) +
                      QStringLiteral(": saved, but cannot be restored as it is: ") + report.error);
    } else if (dryRun && !report.error.isEmpty() && report.status != BoardStatus::NoAnswer &&
               report.status != BoardStatus::OldFirmware) {
      console.Out(BoardLabel(report.address, report.idGbk) + QStringLiteral(": ") + report.error);
    }
  }
  if (!silent.isEmpty()) console.Trouble(QStringLiteral("no answer: ") + silent.join(u", "));
  PrintReport(reports, console);
  const bool failed = !silent.isEmpty() || count(BoardStatus::Failed) > 0;
  return failed ? kFailed : kSuccess;
}

}  // namespace

int RunBackup(const QStringList& args, Console& console, const Clock& clock) {
  QCommandLineParser parser;
  parser.addOptions(SearchOptions());
  parser.addOption(TimeoutOption());
  parser.addOption(JsonReportOption());
  parser.addOptions(ProgressOptions());
  parser.addOption({QStringLiteral("out"),
                    QStringLiteral("The folder for the files (default quorvane-backup-DATE-TIME "
                                   "in the current folder)."),
                    QStringLiteral("DIR")});
  parser.addOption({QStringLiteral("dry-run"),
                    QStringLiteral("Read every board and compare it with its file in the folder, "
                                   "then stop: nothing is written and no folder is made.")});
  if (const Step<void> parsed = ParseCommand(
          parser, args,
          QStringLiteral("[--out DIR] [--dry-run] [--wait SECONDS] [--interface NAME] "
                         "[--network CIDR]... [--rate N] [--broadcast-only] [--networks-only] "
                         "[--timeout SECONDS] [--json] [--verbose | --quiet]"),
          QStringLiteral("Finds the boards and saves the settings of every board of "
                         "firmware 2.0 or later: one settings file per board, named by "
                         "its ID, and index.json listing every board found and what "
                         "became of it. Each board is read as \"read\" does (1 s, 3 "
                         "times), up to 64 boards at once; the files reach the disk "
                         "together at the end. A file that already holds what would be "
                         "written is left as it is and the board reported unchanged. "
                         "The exit status is 1 when any board did not answer or a file "
                         "could not be written."),
          console);
      !parsed) {
    return parsed.Error();
  }
  console.SetJson(parser.isSet(QStringLiteral("json")));
  const Step<Progress::Detail> detail = Progress::Chosen(parser, console);
  if (!detail) return detail.Error();
  if (parser.isSet(QStringLiteral("dry-run")) && !parser.isSet(QStringLiteral("out"))) {
    console.Err(
        QStringLiteral("backup --dry-run compares the boards with a backup folder: name it "
                       "with --out DIR (nothing was sent)"));
    return kBadInput;
  }
  const Step<Patience> patience = AnswerPatience(parser, console);
  if (!patience) return patience.Error();
  const Step<Searched> searched = SearchAsAsked(parser, console);
  if (!searched) return searched.Error();
  const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
  const Step<QString> out = dryRun ? Step<QString>(parser.value(QStringLiteral("out")))
                                   : MadeBackupFolder(parser, clock, console);
  if (!out) return out.Error();

  const std::vector<ListedBoard>& boards = searched->boards.Boards();
  const std::vector<QString> names = FileNames(boards);
  std::vector<BoardReport> reports(boards.size());
  std::atomic<bool> unwritten{false};
  SharedLink shared(*searched->link);
  Progress progress(boards.size(), *detail, console);
  RunConcurrently(boards.size(), kFleetWidth, [&](size_t i) {
    progress.Started(BoardLabel(boards[i].answer.ip, boards[i].answer.id));
    BackedUp backedUp =
        BackUpBoard(boards[i], QDir(*out).filePath(names[i]), shared, *patience, dryRun, console);
    reports[i] = std::move(backedUp.report);
    reports[i].network = searched->boards.NetworkTextOf(boards[i]);
    if (backedUp.unwritten) unwritten = true;
    progress.Finished(reports[i].status == BoardStatus::NoAnswer ||
                      reports[i].status == BoardStatus::Failed);
  });
  progress.End();
  if (!dryRun) {
    const Step<void> kept = unwritten ? Step<void>(Failed(int{kFailed}))
                                      : KeepIndex(*out, boards, reports, clock, console);
    if (!kept) {
      PrintReport(reports, console);
      return kept.Error();
    }
  }
  return SayWhatWasSaved(reports, *out, dryRun, console);
}

}  // namespace quorvane
