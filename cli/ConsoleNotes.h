#pragma once

#include "cli/Console.h"
#include "fleet/BoardReport.h"

namespace quorvane {

// A board's work told at the terminal: its lines with the results, progress on standard error
// unless --quiet, and the question before each write unless --yes.
class ConsoleNotes : public RunNotes {
 public:
  explicit ConsoleNotes(Console& console, bool yes = true) : console_(console), yes_(yes) {}
  void Out(const QString& line) override { console_.Out(line); }
  void Trouble(const QString& line) override { console_.Trouble(line); }
  void Error(const QString& line) override { console_.Err(line); }
  void Progress(const QString& line) override {
    if (!console_.Quiet()) console_.Err(line);
  }
  bool Confirm(const QString& question) override { return yes_ || console_.Confirm(question); }

 private:
  Console& console_;
  bool yes_;
};

}  // namespace quorvane
