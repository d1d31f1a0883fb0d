#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quorvane {

// Sets the console up for the program's text: UTF-8 on Windows; nothing to do on Linux.
void PrepareConsole();

// Whether a person can answer on standard input: false for a pipe, a file or a closed input,
// as under a script, cron or Ansible.
bool InputIsTerminal();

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

// One line of standard input, as typed. Both platforms' ReadHiddenLine read through it.
InputLine ReadInputLine();

// One line of standard input, not shown while it is typed at a terminal (a password). Ctrl+C
// there shows typing again before the program ends.
InputLine ReadHiddenLine();

}  // namespace quorvane
