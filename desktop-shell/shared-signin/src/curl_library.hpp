// libcurl, opened on the first request instead of at start-up. Linked in, it and the libraries
// it brings (TLS, LDAP, SSH, Kerberos...) are loaded and relocated before main() on every start,
// about 10 ms measured, though most starts make no request at all.
#pragma once

#include <curl/curl.h>

namespace orvak::signin {

// The entry points the client uses.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// The library, opened and globally initialised once per process (thread-safe), or nullptr when
// it cannot be opened or lacks an entry point (said once on stderr).
const CurlLibrary* curl_library();

}  // namespace orvak::signin
