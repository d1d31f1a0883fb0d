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

Progress::Detail Progress::Chosen(const QCommandLineParser& parser, Console& console) {
  console.SetQuiet(parser.isSet(QStringLiteral("quiet")));
  if (console.Quiet()) return Detail::None;
  if (parser.isSet(QStringLiteral("verbose"))) return Detail::EveryBoard;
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
  if (detail_ == Detail::Line) Redraw();
}

void Progress::Redraw() {
  QString line = QStringLiteral("[%1/%2]").arg(done_).arg(total_);
  if (failed_ > 0) line += QStringLiteral(" failed %1").arg(failed_);
  // Spaces over what a longer line left; no escape codes, which not every console knows.
  const qsizetype width = line.size();
  console_.Raw(u'\r' + line.leftJustified(shown_));
  shown_ = width;
}

void Progress::End() {
  const std::lock_guard lock(counts_);
  if (detail_ != Detail::Line || shown_ == 0) return;
  console_.Raw(u'\r' + QString(shown_, u' ') + u'\r');
  shown_ = 0;
}

}  // namespace quorvane
