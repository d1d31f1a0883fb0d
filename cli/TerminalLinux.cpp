#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/Terminal.h"

namespace quorvane {

void PrepareConsole() {}

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::optional<QString> ReadHiddenLine() {
  // Not a terminal (a pipe): nothing to hide, the line is read as it comes.
  termios shown{};
  const bool hidden = tcgetattr(STDIN_FILENO, &shown) == 0;
  if (hidden) {
    termios quiet = shown;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const std::optional<std::string> line = ReadInputLine();
  if (hidden) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
    std::fputc('\n', stderr);  // the Enter that was not echoed
  }
  if (!line) return std::nullopt;
  return QString::fromStdString(*line);
}

}  // namespace quorvane
