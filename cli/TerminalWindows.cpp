#include <io.h>
#include <windows.h>

#include <QByteArray>
#include <algorithm>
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

// A console's input as UTF-8 bytes, read a line's characters at a time; EOF at Ctrl+Z or when
// the console fails.
class ConsoleBytes {
 public:
  explicit ConsoleBytes(HANDLE console) : console_(console) {}

  int Next() {
    if (next_ == bytes_.size() && !Fill()) return EOF;
    return static_cast<unsigned char>(bytes_[next_++]);
  }

 private:
  bool Fill() {
    wchar_t chunk[1024];
    DWORD read = 0;
    if (ended_ || !::ReadConsoleW(console_, chunk, 1024, &read, nullptr) || read == 0) return false;
    // Ctrl+Z at the start of a line ends the input, as it does for the C library.
    if (chunk[0] == 0x1A) {
      ended_ = true;
      return false;
    }
    QString text = pending_ + QString::fromWCharArray(chunk, static_cast<qsizetype>(read));
    pending_.clear();
    // A pair of surrogates split between two reads is decoded once whole.
    if (text.back().isHighSurrogate()) {
      pending_ = text.back();
      text.chop(1);
    }
    bytes_ = text.toUtf8();
    next_ = 0;
    return !bytes_.isEmpty() || Fill();
  }

  HANDLE console_;
  QByteArray bytes_;
  qsizetype next_ = 0;
  QString pending_;
  bool ended_ = false;
};

}  // namespace

void WriteText(OutputStream stream, const QString& text) {
  std::FILE* file = stream == OutputStream::Out ? stdout : stderr;
  HANDLE handle =
      ::GetStdHandle(stream == OutputStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode)) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
    std::fflush(file);
    return;
  }
  std::fflush(file);  // what the C library still holds comes first
  const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
  for (qsizetype done = 0; done < text.size();) {
    DWORD written = 0;
    const DWORD part = static_cast<DWORD>(std::min<qsizetype>(text.size() - done, 8192));
    if (!::WriteConsoleW(handle, characters + done, part, &written, nullptr) || written == 0)
      return;
    done += written;
  }
}

InputLine ReadInputLine() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || input == nullptr || !::GetConsoleMode(input, &mode)) {
    return ReadLine([] { return std::getchar(); });
  }
  ConsoleBytes console(input);
  return ReadLine([&console] { return console.Next(); });
}

bool InputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

bool ErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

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
