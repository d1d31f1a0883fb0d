#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>

namespace quorvane {

enum class OutputStream { Out, Err };

// Writes text to standard output or standard error. A Windows console gets it through its own
// wide calls, right on any code page, and its code page stays as the user set it; a pipe or a
// file gets UTF-8, as on Linux.
void WriteText(OutputStream stream, const QString& text);

// Whether a person can answer on standard input: false for a pipe, a file or a closed input,
// as under a script, cron or Ansible.
bool InputIsTerminal();
// Whether standard error is a terminal a person watches, where a progress line may be redrawn.
bool ErrorIsTerminal();

// The longest line taken as a password: far beyond any, and small enough that endless input
// (/dev/zero) is refused instead of filling the memory.
inline constexpr size_t kMaxLineBytes = 64 * 1024;

// One line without its "\n" or "\r\n".
struct InputLine {
  enum class End {
    Line,
    NoInput,  // input ended before any character
    TooLong,  // longer than kMaxLineBytes: the text is dropped and the rest left unread
  };
  End end = End::NoInput;
  std::string text;
};

// The line next gives, a byte at a time (EOF at the end), reading no further than one byte
// past the limit.
InputLine ReadLine(const std::function<int()>& next);

// One line of standard input, as typed, in UTF-8 (a Windows console's line is read as
// characters, whatever its code page). Both platforms' ReadHiddenLine read through it.
InputLine ReadInputLine();

// One line of standard input, not shown while it is typed at a terminal (a password). Ctrl+C
// there shows typing again before the program ends.
InputLine ReadHiddenLine();

}  // namespace quorvane
