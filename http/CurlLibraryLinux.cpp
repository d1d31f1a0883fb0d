#include <dlfcn.h>

#include "http/CurlLibrary.h"

namespace quorvane {

// The library's ABI name, as the libcurl4 package installs it.
void* OpenCurlLibrary() { return ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL); }

void* CurlSymbol(void* library, const char* name) { return ::dlsym(library, name); }

}  // namespace quorvane
