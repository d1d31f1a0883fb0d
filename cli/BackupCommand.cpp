/*
 * Implements the backup command, which saves each found board's settings to a file in one folder.
 * It parses options, requires --out for a dry run, reads --timeout and searches before making a
 * folder (none is made in a dry run). It then runs BackUpBoard on up to kFleetWidth boards at once
 * over one shared link, with each worker filling its own report slot and flagging a file that
 * could not be written. Outside a dry run, KeepIndex writes index.json only when every file was
 * written. SayWhatWasSaved prints the summary and picks the exit status.
 */
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConsoleNotes.h"
#include "cli/Progress.h"
#include "cli/Report.h"
#include "cli/Searching.h"
#include "conversation/SharedLink.h"
#include "fleet/BackupBoards.h"
#include "settingsjson/SettingsFile.h"

namespace quorvane {

namespace {

// A folder the user named: it may exist already, and its files are replaced board by board.
Step<QString> MadeChosenFolder(const QString& path, Console& console) {
  // mkpath also succeeds when the folder already exists, which lets a named folder be reused.
  if (QDir().mkpath(path)) return path;
  console.Err(QStringLiteral("cannot make the folder ") + QDir::toNativeSeparators(path));
  return Failed(int{kFailed});
}

// A folder of the default name that no earlier run made: two backups in one second (two sites
// from one script) get stem, stem-2, stem-3, ... and never mix their files.
Step<QString> MadeNewFolder(const QString& stem, Console& console) {
  // Limits the numbered names to stem-1000, so the loop ends even when every name is taken.
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    // The first try is the bare stem; later tries are "stem-2", "stem-3" and so on.
    const QString path = n == 1 ? stem : stem + u'-' + QString::number(n);
    // mkdir fails on an existing folder, which keeps two runs from sharing one.
    if (QDir().mkdir(path)) return path;
    // When mkdir fails and nothing is at the path (for example because the parent folder is
    // missing), a higher number would fail the same way.
    if (!QFileInfo::exists(path)) break;  // not taken, so it cannot be made at all
  }
  console.Err(QStringLiteral("cannot make a new folder named ") + QDir::toNativeSeparators(stem));
  return Failed(int{kFailed});
}

// Where the files go: the folder the user named, else a new one named for the moment.
Step<QString> MadeBackupFolder(const QCommandLineParser& parser, const Clock& clock,
                               Console& console) {
  // --out folders may already exist, while default-named folders must be new; the clock names the
  // default folder.
  return parser.isSet(QStringLiteral("out"))
             ? MadeChosenFolder(parser.value(QStringLiteral("out")), console)
             : MadeNewFolder(BackupFolderName(clock.Now()), console);
}

// The run's last words: how many boards were saved (and how many of them had not changed),
// which were old or silent, which cannot be restored as they are; the exit status.
int SayWhatWasSaved(const std::vector<BoardReport>& reports, const QString& out, bool dryRun,
                    Console& console) {
  // Counts the reports with one status; it feeds the summary lines below.
  const auto count = [&](BoardStatus status) {
    return std::count_if(reports.begin(), reports.end(),
                         [&](const BoardReport& r) { return r.status == status; });
  };
  const auto unchanged = count(BoardStatus::Unchanged);
  const QString folder = QDir::toNativeSeparators(out);
  if (dryRun) {
    // Dry-run boards that would be saved are those that would change plus those whose file already
    // matches; for example, 3 WouldChange and 2 Unchanged give "would save 5".
    console.Out(QStringLiteral("would save %1 of %2 boards in %3; %4 of them unchanged (dry run)")
                    .arg(count(BoardStatus::WouldChange) + unchanged)
                    .arg(reports.size())
                    .arg(folder)
                    .arg(unchanged));
  } else {
    // NotRestorable boards were written to disk, so they count as saved along with Unchanged
    // boards, whose files already held the same content.
    const auto saved = count(BoardStatus::Saved) + count(BoardStatus::NotRestorable) + unchanged;
    QString line =
        QStringLiteral("saved %1 of %2 boards in %3").arg(saved).arg(reports.size()).arg(folder);
    if (unchanged > 0) line += QStringLiteral("; %1 of them unchanged").arg(unchanged);
    console.Out(line);
  }
  // Boards on old firmware are only counted; they do not fail the run.
  if (const auto old = count(BoardStatus::OldFirmware); old > 0) {
    console.Out(QStringLiteral("firmware below 2.0, not read: %1").arg(old));
  }
  QStringList silent;
  for (const BoardReport& report : reports) {
    // Silent boards are gathered into one "no answer" line instead of one line each.
    if (report.status == BoardStatus::NoAnswer) silent << BoardLabel(report.address, report.idGbk);
    if (report.status == BoardStatus::NotRestorable) {
      // The file was still written, but the board is flagged through Trouble together with its
      // reason.
      console.Trouble(BoardLabel(report.address, report.idGbk) +
                      QStringLiteral(": saved, but cannot be restored as it is: ") + report.error);
    } else if (dryRun && !report.error.isEmpty() && report.status != BoardStatus::NoAnswer &&
               report.status != BoardStatus::OldFirmware) {
      console.Out(BoardLabel(report.address, report.idGbk) + QStringLiteral(": ") + report.error);
    }
  }
  if (!silent.isEmpty()) console.Trouble(QStringLiteral("no answer: ") + silent.join(u", "));
  PrintReport(reports, console);
  // Only silent boards and Failed reports make the exit status 1; NotRestorable, OldFirmware and
  // dry-run differences do not.
  const bool failed = !silent.isEmpty() || count(BoardStatus::Failed) > 0;
  return failed ? kFailed : kSuccess;
}

}  // namespace

// The clock provides the moment used for the default folder name and is passed to KeepIndex with
// the reports.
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
  // Checked before any search, so a dry run without a folder to compare against sends nothing.
  if (parser.isSet(QStringLiteral("dry-run")) && !parser.isSet(QStringLiteral("out"))) {
    console.Err(
        QStringLiteral("backup --dry-run compares the boards with a backup folder: name it "
                       "with --out DIR (nothing was sent)"));
    return kBadInput;
  }
  // Malformed --timeout values are rejected before the search.
  const Step<Patience> patience = AnswerPatience(parser, console);
  if (!patience) return patience.Error();
  const Step<Searched> searched = SearchAsAsked(parser, console);
  if (!searched) return searched.Error();
  const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
  // A dry run uses the named folder as it is, without creating it; otherwise the folder is made
  // here, after the search.
  const Step<QString> out = dryRun ? Step<QString>(parser.value(QStringLiteral("out")))
                                   : MadeBackupFolder(parser, clock, console);
  if (!out) return out.Error();

  const std::vector<ListedBoard>& boards = searched->boards.Boards();
  // One file name per board, at the same index as the board.
  const std::vector<QString> names = BackupFileNames(boards);
  // One slot per board, written only by that board's worker.
  std::vector<BoardReport> reports(boards.size());
  // Atomic because any worker may set it while the others run.
  std::atomic<bool> unwritten{false};
  // One SharedLink over the search's link; each worker makes its own BoardChannel on it.
  SharedLink shared(*searched->link);
  Progress progress(boards.size(), *detail, console);
  RunConcurrently(boards.size(), kFleetWidth, [&](size_t i) {
    progress.Started(BoardLabel(boards[i].answer.ip, boards[i].answer.id));
    BoardChannel channel(shared);
    ConsoleNotes notes(console);
    BackedUp backedUp = BackUpBoard(channel, boards[i], QDir(*out).filePath(names[i]),
                                    {.patience = *patience, .dryRun = dryRun}, notes);
    reports[i] = std::move(backedUp.report);
    // The network text comes from the search results, so it is added after BackUpBoard returns.
    reports[i].network = searched->boards.NetworkTextOf(boards[i]);
    if (backedUp.unwritten) unwritten = true;
    // Tells the progress display whether this board ended in NoAnswer or Failed.
    progress.Finished(reports[i].status == BoardStatus::NoAnswer ||
                      reports[i].status == BoardStatus::Failed);
  });
  // Ends the progress display before the index is written and the summary printed.
  progress.End();
  if (!dryRun) {
    // When any file was left unwritten, KeepIndex is skipped and an empty error stands in for its
    // result, so no index.json is written.
    const Result<void, QString> kept = unwritten ? Result<void, QString>(Failed(QString()))
                                                 : KeepIndex(*out, boards, reports, clock);
    if (!kept) {
      // The empty error from the unwritten case prints nothing here, but the report is still
      // printed.
      if (!kept.Error().isEmpty()) console.Err(kept.Error());
      PrintReport(reports, console);
      return kFailed;
    }
  }
  // Dry runs, and real runs whose index was kept, end with the summary and its exit status.
  return SayWhatWasSaved(reports, *out, dryRun, console);
}

}  // namespace quorvane
