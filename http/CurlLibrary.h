#pragma once

#include <curl/curl.h>

namespace quorvane {

// libcurl's functions, looked up when the first request is made rather than linked: the window
// starts without loading libcurl and the score of libraries it pulls in, which most sessions
// never use.
struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;

  // Loaded and set up once, on the first call, from any thread; null when libcurl cannot be
  // loaded or lacks one of them.
  static const CurlLibrary* Get();
};

// The platform's side: opens the shared library, finds a symbol in it.
void* OpenCurlLibrary();
void* CurlSymbol(void* library, const char* name);

}  // namespace quorvane
