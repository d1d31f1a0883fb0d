/*
 * Chooses how much progress a run over many boards shows and draws it. Chosen reads --quiet,
 * --verbose, --json and whether standard error is a terminal. Started, Finished and End change the
 * counts under one lock, and End wipes the status line.
 */
#include "cli/Progress.h"

#include "cli/Terminal.h"

namespace quorvane {

QList<QCommandLineOption> ProgressOptions() {
  return {{{QStringLiteral("verbose"), QStringLiteral("v")},
           QStringLiteral("A line for every board as its turn comes.")},
          {{QStringLiteral("quiet"), QStringLiteral("q")},
           QStringLiteral("Errors only: no progress, no results for people (--json still "
                          "prints its document).")}};
}

Step<Progress::Detail> Progress::Chosen(const QCommandLineParser& parser, Console& console) {
  if (parser.isSet(QStringLiteral("quiet")) && parser.isSet(QStringLiteral("verbose"))) {
    console.Err(QStringLiteral("--verbose and --quiet ask for opposite things; give one"));
    return Failed(int{kBadInput});
  }
  console.SetQuiet(parser.isSet(QStringLiteral("quiet")));
  if (console.Quiet()) return Detail::None;
  if (parser.isSet(QStringLiteral("verbose"))) return Detail::EveryBoard;
  // The Line detail is redrawn with carriage returns, which only a terminal shows in place.
  // Through a pipe, or beside a --json document, no progress is drawn.
  return !console.Json() && ErrorIsTerminal() ? Detail::Line : Detail::None;
}

void Progress::Started(const QString& board) {
  const std::lock_guard lock(counts_);
  ++started_;
  if (detail_ == Detail::EveryBoard) {
    console_.Err(QStringLiteral("[%1/%2] %3 ...").arg(started_).arg(total_).arg(board));
  }
}

void Progress::Finished(bool failed) {
  const std::lock_guard lock(counts_);
  ++done_;
  if (failed) ++failed_;
  // Redraw runs with counts_ still held, so the line it draws shows this call's counts.
  if (detail_ == Detail::Line) Redraw();
}

void Progress::Redraw() {
  QString line = QStringLiteral("[%1/%2]").arg(done_).arg(total_);
  // With total 5, 2 done and 1 failed, the line reads "[2/5] failed 1". With no failures it reads
  // "[2/5]".
  if (failed_ > 0) line += QStringLiteral(" failed %1").arg(failed_);
  console_.ShowStatus(line);
  shown_ = true;
}

void Progress::End() {
  const std::lock_guard lock(counts_);
  // Nothing is on screen to wipe when Line was never drawn. The destructor calls End too, so a
  // second call returns here.
  if (!shown_) return;
  console_.ClearStatus();
  shown_ = false;
}

}  // namespace quorvane
