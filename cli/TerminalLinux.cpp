#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/Terminal.h"

namespace quorvane {

namespace {

// The terminal as it was before typing was hidden; the handler puts it back.
termios shownTerminal{};

void RestoreTerminalAndEnd(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shownTerminal);
  if (::write(STDERR_FILENO, "\n", 1) < 0) {
    // Nothing more a handler can do; the terminal is what matters.
  }
  // SA_RESETHAND made the action the default again: once the handler returns, the signal ends
  // the program as it would have, and the shell sees 128 + signal.
  ::raise(signal);
}

// Sets the handler for signal unless it is ignored (nohup); old keeps the action to put back.
void CatchEnding(int signal, struct sigaction& old) {
  ::sigaction(signal, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction restore {};
  restore.sa_handler = RestoreTerminalAndEnd;
  restore.sa_flags = SA_RESETHAND;
  ::sigemptyset(&restore.sa_mask);
  ::sigaction(signal, &restore, nullptr);
}

}  // namespace

void WriteText(OutputStream stream, const QString& text) {
  std::FILE* file = stream == OutputStream::Out ? stdout : stderr;
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
  std::fflush(file);
}

InputLine ReadInputLine() {
  return ReadLine([] { return std::getchar(); });
}

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

InputLine ReadHiddenLine() {
  // Not a terminal (a pipe): nothing to hide, the line is read as it comes.
  const bool hidden = ::tcgetattr(STDIN_FILENO, &shownTerminal) == 0;
  struct sigaction oldInterrupt {};
  struct sigaction oldTerminate {};
  if (hidden) {
    // Before echo goes off: Ctrl+C or kill at the prompt must not leave the terminal mute.
    CatchEnding(SIGINT, oldInterrupt);
    CatchEnding(SIGTERM, oldTerminate);
    termios quiet = shownTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  InputLine line = ReadInputLine();
  if (hidden) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &shownTerminal);
    ::sigaction(SIGINT, &oldInterrupt, nullptr);
    ::sigaction(SIGTERM, &oldTerminate, nullptr);
    std::fputc('\n', stderr);  // the Enter that was not echoed
  }
  return line;
}

}  // namespace quorvane
