#pragma once

#include <QString>
#include <optional>
#include <string>

namespace quorvane {

// Sets the console up for the program's text: UTF-8 on Windows; nothing to do on Linux.
void PrepareConsole();

// Whether a person can answer on standard input: false for a pipe, a file or a closed input,
// as under a script, cron or Ansible.
bool InputIsTerminal();

// One line of standard input, not shown while it is typed at a terminal (a password); nothing
// when input ended before any character.
std::optional<QString> ReadHiddenLine();

// One line of standard input without its newline, as typed; nothing when input ended before
// any character. Both platforms' ReadHiddenLine read through it.
std::optional<std::string> ReadInputLine();

}  // namespace quorvane
