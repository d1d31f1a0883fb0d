/*
 * Resolves libcurl's functions by name from the library the platform opens, and runs its global
 * set-up once, keeping the outcome for the life of the process.
 */
#include "http/CurlLibrary.h"

#include <optional>

namespace quorvane {

namespace {

std::optional<CurlLibrary> Load() {
  void* library = OpenCurlLibrary();
  if (!library) return std::nullopt;
  bool complete = true;
  auto find = [&](auto& function, const char* name) {
    function =
        reinterpret_cast<std::remove_reference_t<decltype(function)>>(CurlSymbol(library, name));
    // A single missing symbol makes the whole table unusable; the remaining lookups still run, but
    // their result is discarded.
    complete = complete && function;
  };
  CurlLibrary curl{};
  find(curl.global_init, "curl_global_init");
  find(curl.easy_init, "curl_easy_init");
  find(curl.easy_setopt, "curl_easy_setopt");
  find(curl.easy_perform, "curl_easy_perform");
  find(curl.easy_getinfo, "curl_easy_getinfo");
  find(curl.easy_cleanup, "curl_easy_cleanup");
  find(curl.slist_append, "curl_slist_append");
  find(curl.slist_free_all, "curl_slist_free_all");
  // libcurl's process-wide set-up, once, before the first handle.
  if (!complete || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
  return curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  // A function-local static is initialized once even when first calls race, so loading and
  // curl_global_init run once; a failure is kept too and never retried.
  static const std::optional<CurlLibrary> curl = Load();
  return curl ? &*curl : nullptr;
}

}  // namespace quorvane
