#include <windows.h>

#include "app/StartRequest.h"

namespace quorvane {

// A window program gets no console. Redirected (a pipe, a file), its standard output is there
// and takes UTF-8 as quorvane-cli's does; started from a console, the text goes to that console
// through the wide call, right on any code page.
void PrintStartText(const QString& text) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const DWORD type = out != nullptr && out != INVALID_HANDLE_VALUE ? ::GetFileType(out) : 0;
  if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    ::WriteFile(out, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return;
  }
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: nobody to tell
  HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    // The console's prompt was already printed when the program started: begin on a new line.
    const QString shown = u'\n' + QString(text).replace(u'\n', QStringLiteral("\r\n"));
    DWORD written = 0;
    ::WriteConsoleW(console, reinterpret_cast<const wchar_t*>(shown.utf16()),
                    static_cast<DWORD>(shown.size()), &written, nullptr);
    ::CloseHandle(console);
  }
  ::FreeConsole();
}

}  // namespace quorvane
