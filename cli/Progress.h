#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <mutex>

#include "cli/CommandLine.h"
#include "cli/Console.h"

namespace quorvane {

// --verbose and --quiet, for the commands that work on many boards.
QList<QCommandLineOption> ProgressOptions();

// How far a run over many boards is, for the person watching: at a terminal one line redrawn
// in place (done/total, failed so far) and wiped at the end; with --verbose a line per board;
// through a pipe, with --json or with --quiet nothing, so that a log holds only what matters.
class Progress {
 public:
  enum class Detail { None, Line, EveryBoard };

  // The detail the options and standard error ask for; sets the console quiet for --quiet.
  // Both options at once are bad input.
  static Step<Detail> Chosen(const QCommandLineParser& parser, Console& console);

  Progress(size_t total, Detail detail, Console& console)
      : total_(total), detail_(detail), console_(console) {}
  ~Progress() { End(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Started(const QString& board);
  void Finished(bool failed);
  // Wipes the line, so that what follows starts on a clean one.
  void End();

 private:
  void Redraw();

  size_t total_;
  Detail detail_;
  Console& console_;
  std::mutex counts_;
  size_t started_ = 0;
  size_t done_ = 0;
  size_t failed_ = 0;
  bool shown_ = false;  // the line is on screen
};

}  // namespace quorvane
