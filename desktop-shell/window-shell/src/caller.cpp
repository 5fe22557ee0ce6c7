/*
 * Turns the address a call came with into the caller context that the access check in ipc.cpp
 * uses. Text that does not parse keeps the default context. The cache overwrites its one result
 * when the text changes, so a reference from context_of then shows the new caller.
 */
#include "caller.hpp"

#include "ipc_names.hpp"
#include "orvak/url/url.hpp"

namespace orvak::shell::detail {

CallerContext caller_context(std::string_view url_text) {
  CallerContext caller;
  auto parsed = url::parse(url_text);
  if (!parsed) return caller;
  auto scheme = parsed->scheme();
  if (scheme == asset_scheme) {
    auto host = parsed->host();
    if (host && *host == asset_host) caller.kind = CallerContext::Kind::local;
    return caller;
  }
  if (scheme == "http" || scheme == "https") {
    caller.kind = CallerContext::Kind::remote;
    caller.url = std::move(*parsed);
  }
  return caller;
}

const CallerContext& CallerCache::context_of(std::string_view url_text) {
  if (!filled_ || url_text != text_) {
    caller_ = caller_context(url_text);
    text_ = url_text;
    filled_ = true;
  }
  return caller_;
}

}  // namespace orvak::shell::detail
