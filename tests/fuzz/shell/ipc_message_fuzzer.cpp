// Any text a page can make the relay post: it is read or refused, never more. And the bytes
// payload's decoder against a plain reference of standard base64, on raw input and on long runs
// of the alphabet.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../base64_text.hpp"
#include "ipc_message.hpp"

namespace {

bool malformed(const std::string& error) {
  return error.starts_with("malformed call");
}

// A length that is a multiple of four, at most two "=" at the very end, the alphabet elsewhere.
std::optional<std::vector<std::uint8_t>> standard_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<int> values;
  for (unsigned char c : text.substr(0, text.size() - pad)) {
    const int v = orvak::fuzz::base64_value(c);
    if (v < 0) return std::nullopt;
    values.push_back(v);
  }
  return orvak::fuzz::pack_base64_values(values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvak::shell::detail;
  const std::string base64 = orvak::fuzz::base64_text(data, size);
  const auto bytes = decode_base64(base64);
  const auto expected = standard_base64(base64);
  if (bytes.has_value() != expected.has_value() || (bytes && *bytes != *expected)) std::abort();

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
  return 0;
}
