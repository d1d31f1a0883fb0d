#include <windows.h>

#include "http/CurlLibrary.h"

namespace quorvane {

// The DLL curl's own build names, shipped beside the program (the system's folders are not
// searched first, so no other copy is picked up).
void* OpenCurlLibrary() {
  return reinterpret_cast<void*>(
      ::LoadLibraryExW(L"libcurl-4.dll", nullptr,
                       LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
}

void* CurlSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace quorvane
