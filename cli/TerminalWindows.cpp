#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/Terminal.h"

namespace quorvane {

namespace {

// The console input as it was before typing was hidden; the handler puts it back.
HANDLE shownInput = nullptr;
DWORD shownMode = 0;

// Runs on a thread of its own at Ctrl+C or Ctrl+Break. FALSE passes the event on to the next
// handler, the system's own, which ends the program as before.
BOOL WINAPI RestoreConsoleOnBreak(DWORD) {
  ::SetConsoleMode(shownInput, shownMode);
  return FALSE;
}

}  // namespace

void PrepareConsole() {
  // Qt writes UTF-8; the console shows it as such only in code page 65001.
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

bool InputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

InputLine ReadHiddenLine() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD shown = 0;
  // Not a console (a pipe): nothing to hide, the line is read as it comes.
  const bool hidden = ::GetConsoleMode(input, &shown) != 0;
  if (hidden) {
    shownInput = input;
    shownMode = shown;
    ::SetConsoleCtrlHandler(RestoreConsoleOnBreak, TRUE);
    ::SetConsoleMode(input, shown & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  }
  InputLine line = ReadInputLine();
  if (hidden) {
    ::SetConsoleMode(input, shown);
    ::SetConsoleCtrlHandler(RestoreConsoleOnBreak, FALSE);
    std::fputc('\n', stderr);  // the Enter that was not echoed
  }
  return line;
}

}  // namespace quorvane
