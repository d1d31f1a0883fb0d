#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/Terminal.h"

namespace quorvane {

void PrepareConsole() {
  // Qt writes UTF-8; the console shows it as such only in code page 65001.
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

bool InputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

std::optional<QString> ReadHiddenLine() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD shown = 0;
  // Not a console (a pipe): nothing to hide, the line is read as it comes.
  const bool hidden = ::GetConsoleMode(input, &shown) != 0;
  if (hidden) ::SetConsoleMode(input, shown & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  const std::optional<std::string> line = ReadInputLine();
  if (hidden) {
    ::SetConsoleMode(input, shown);
    std::fputc('\n', stderr);  // the Enter that was not echoed
  }
  if (!line) return std::nullopt;
  return QString::fromStdString(*line);
}

}  // namespace quorvane
