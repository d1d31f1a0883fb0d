#include <windows.h>

#include "app/SingleInstanceGuard.h"

namespace quorvane {

// A named event in the session's namespace: the system closes it with the process, however it
// ends, and a second copy opening the same name learns that it exists already.
SingleInstanceGuard::SingleInstanceGuard(const std::string& name) {
  const std::wstring wide(name.begin(), name.end());  // the name is ASCII
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, wide.c_str());
  if (!event) return;
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    onlyInstance_ = false;
    ::CloseHandle(event);
    return;
  }
  handle_ = reinterpret_cast<intptr_t>(event);
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace quorvane
