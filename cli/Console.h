#pragma once

#include <QString>
#include <mutex>

#include "cli/Terminal.h"

namespace quorvane {

// The command line's person: results on standard output, progress and errors on standard
// error, answers to questions from standard input. Lines from workers asking boards at once
// never mix.
class Console {
 public:
  // With --json the run's one document goes to standard output and the words meant for people
  // go to standard error with the progress.
  void SetJson(bool json) { json_ = json; }
  bool Json() const { return json_; }
  void Document(const QString& text);
  // Whether the run's document was printed.
  bool Documented() const { return documented_; }

  // --quiet: the words for people on standard output are left out; errors and the document stay.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool Quiet() const { return quiet_; }

  void Out(const QString& line);
  void Err(const QString& line);
  // A board's failure: on standard output with the results, on standard error under --quiet.
  void Trouble(const QString& line) { quiet_ ? Err(line) : Out(line); }
  // A status line on standard error, redrawn in place (progress at a terminal): every line
  // written while it shows first wipes it and then draws it again below, so that none is torn.
  void ShowStatus(const QString& text);
  void ClearStatus();
  // On standard error, without a line break: the answer follows on the same line.
  void Prompt(const QString& text);
  // Asks on standard error and reads one line; only "y" or "yes" is a yes, and so is nothing
  // else when standard input has ended.
  bool Confirm(const QString& question);

 private:
  void Write(OutputStream stream, const QString& line);

  bool json_ = false;
  bool quiet_ = false;
  QString status_;  // the status line on screen, empty when none is
  bool documented_ = false;
  std::mutex lines_;
};

// What a command's exit status says.
enum ExitCode : int {
  kSuccess = 0,
  kFailed = 1,       // a board failed or did not answer
  kBadInput = 2,     // nothing was sent
  kNoInterface = 3,  // no network interface a board could be reached on
  kPortBusy = 4,     // UDP port 8114 still held by another program after waiting
};

}  // namespace quorvane
