// Any text a page can make the relay post: it is read or refused, never more.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ipc_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // The text before the first line feed stands for the relay's address, the rest for the call.
  const auto cut = std::min(text.find('\n'), text.size());
  const std::string url = text.substr(0, cut);
  auto m = orvak::shell::detail::parse_ipc_message(url, std::string_view(text).substr(cut));
  if (m) {
    // The caller's address is exactly the relay's.
    if (m->url != url) std::abort();
  } else if (!m.error().starts_with("malformed call")) {
    std::abort();
  }
  auto bytes = orvak::shell::detail::decode_base64(text);
  if (bytes && bytes->size() > text.size()) std::abort();
  return 0;
}
