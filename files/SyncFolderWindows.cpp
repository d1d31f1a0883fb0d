/*
 * Flushes each file directly inside a folder, hidden ones included, and stops with the system's
 * message at the first file that cannot be opened or flushed.
 */
#include <windows.h>

#include <QDir>
#include <QDirIterator>

#include "files/WholeFile.h"

namespace quorvane {

namespace {

QString SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // trimmed drops the line break that ends system messages; when there is no text, the message is
  // just the code.
  const QString message =
      text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(code);
  ::LocalFree(text);
  return message;
}

}  // namespace

// Windows flushes a file system only for an administrator: every file of the folder is flushed
// on its own instead.
Result<void, QString> SyncFolder(const QString& folder) {
  QDirIterator files(folder, QDir::Files | QDir::Hidden);
  while (files.hasNext()) {
    const QString path = QDir::toNativeSeparators(files.next());
    // FlushFileBuffers needs a handle with write access, and the share flags let files that others
    // hold open still be opened.
    HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = file != INVALID_HANDLE_VALUE && ::FlushFileBuffers(file);
    // Read before CloseHandle, which could overwrite it.
    const DWORD why = ::GetLastError();
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    if (!flushed) return Failed(path + QStringLiteral(": ") + SystemMessage(why));
  }
  return {};
}

}  // namespace quorvane
