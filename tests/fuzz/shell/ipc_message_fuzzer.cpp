// Any text a page can make the relay post: it is read or refused, never more.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ipc_message.hpp"

namespace {

bool malformed(const std::string& error) {
  return error.starts_with("malformed call");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvak::shell::detail;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parts = split_message(text);
  if (!parts) {
    if (!malformed(parts.error())) std::abort();
    return 0;
  }
  // The caller's address is exactly the text before the first line feed, which it never holds.
  if (parts->first.find('\n') != std::string_view::npos ||
      parts->first.size() + 1 + parts->second.size() != text.size()) {
    std::abort();
  }
  auto head = read_call_head(parts->second);
  if (!head) {
    if (!malformed(head.error())) std::abort();
    return 0;
  }
  // The body is what follows the name's line, untouched.
  if (!parts->second.ends_with(head->body)) std::abort();
  auto body = read_call_body(head->body);
  if (!body && !malformed(body.error())) std::abort();
  auto bytes = decode_base64(text);
  if (bytes && bytes->size() > text.size()) std::abort();
  return 0;
}
