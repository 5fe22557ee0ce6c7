/*
 * Loads libcurl at run time and fills a table of function pointers that the HTTP client calls
 * through. The first call of curl_library does the work and later calls get the same answer, so a
 * failed load is not tried again in this process.
 */
#include "curl_library.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace orvak::signin {

namespace {

// Function is deduced from the table field, so the cast follows that field's type; the compiler
// cannot check that name belongs to it.
template <typename Function>
bool find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(::dlsym(library, name));
  return out != nullptr;
}

bool open_library(CurlLibrary& api) {
  void* library = ::dlopen(ORVAK_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "sign-in: cannot open %s: %s\n", ORVAK_CURL_LIBRARY, ::dlerror());
    return false;
  }
  // Never closed: the library keeps global state for the life of the process.
  const bool found = find(library, "curl_global_init", api.global_init) &&
                     find(library, "curl_easy_init", api.easy_init) &&
                     find(library, "curl_easy_cleanup", api.easy_cleanup) &&
                     find(library, "curl_easy_setopt", api.easy_setopt) &&
                     find(library, "curl_easy_getinfo", api.easy_getinfo) &&
                     find(library, "curl_multi_init", api.multi_init) &&
                     find(library, "curl_multi_cleanup", api.multi_cleanup) &&
                     find(library, "curl_multi_add_handle", api.multi_add_handle) &&
                     find(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                     find(library, "curl_multi_perform", api.multi_perform) &&
                     find(library, "curl_multi_poll", api.multi_poll) &&
                     find(library, "curl_multi_info_read", api.multi_info_read) &&
                     find(library, "curl_slist_append", api.slist_append) &&
                     find(library, "curl_slist_free_all", api.slist_free_all);
  // The chain stops at the first missing symbol, so dlerror still describes that one.
  if (!found) {
    std::fprintf(stderr, "sign-in: %s lacks an entry point: %s\n", ORVAK_CURL_LIBRARY, ::dlerror());
    return false;
  }
  return api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

// Callers see the table only when opened is true, so one left half filled by a missing symbol is
// never handed out.
const CurlLibrary* curl_library() {
  static CurlLibrary api{};
  static bool opened = false;
  static std::once_flag once;
  std::call_once(once, [] { opened = open_library(api); });
  return opened ? &api : nullptr;
}

}  // namespace orvak::signin
