// Any text a page can make the relay post: it is read or refused, never more.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ipc_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto m = orvak::shell::detail::parse_ipc_message(text);
  if (m) {
    // The caller's address is exactly the text before the first line feed.
    if (text.compare(0, m->url.size(), m->url) != 0 || text[m->url.size()] != '\n') std::abort();
  } else if (!m.error().starts_with("malformed call")) {
    std::abort();
  }
  auto bytes = orvak::shell::detail::decode_base64(text);
  if (bytes && bytes->size() > text.size()) std::abort();
  return 0;
}
