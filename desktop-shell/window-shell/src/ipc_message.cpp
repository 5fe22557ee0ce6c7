#include "ipc_message.hpp"

#include <algorithm>
#include <array>

#include "ipc_json.hpp"
#include "orvak/base64/alphabet.hpp"
#include "orvak/base64/groups.hpp"

namespace orvak::shell::detail {

namespace {

const std::string malformed = "malformed call";

// Printable ASCII other than the quote and the backslash: a JSON string of these alone means
// exactly its bytes.
bool is_plain_ascii(char c) {
  return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
}

}  // namespace

std::expected<Bytes, std::string> decode_base64(std::string_view text) {
  const auto& table = base64::alphabet_values;
  if (text.size() % 4 != 0) return std::unexpected(std::string("bad base64"));
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t carrying = text.size() - pad;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  Bytes out(carrying / 4 * 3 + 2);
  // Whole groups of four characters, three bytes each: all of a payload but its last group.
  std::size_t i = base64::decode_groups(text.substr(0, carrying), out.data());
  if (i + 4 <= carrying) return std::unexpected(std::string("bad base64"));
  std::size_t n = i / 4 * 3;
  // The two or three characters before the padding.
  std::uint32_t acc = 0;
  int bits = 0;
  for (; i < carrying; ++i) {
    const int v = table[in[i]];
    if (v < 0) return std::unexpected(std::string("bad base64"));
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[n++] = static_cast<std::uint8_t>(acc >> bits);
      acc &= (1u << bits) - 1;
    }
  }
  out.resize(n);
  return out;
}

std::expected<std::pair<std::string_view, std::string_view>, std::string> split_message(
    std::string_view message) {
  const auto cut = message.find('\n');
  if (cut == std::string_view::npos) return std::unexpected(malformed + ": no caller address");
  return std::pair{message.substr(0, cut), message.substr(cut + 1)};
}

std::expected<std::string, std::string> read_command_name(std::string_view line) {
  const auto no_name = std::unexpected(malformed + ": no command name");
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return no_name;
  const std::string_view inner = line.substr(1, line.size() - 2);
  if (std::ranges::all_of(inner, is_plain_ascii)) return std::string(inner);
  // Escapes or other characters: the JSON reader decides, UTF-8 included.
  auto parsed = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_string()) return no_name;
  return std::move(parsed.get_ref<std::string&>());
}

std::expected<CallHead, std::string> read_call_head(std::string_view call_text) {
  const auto cut = call_text.find('\n');
  if (cut == std::string_view::npos) return std::unexpected(malformed + ": no command name");
  auto name = read_command_name(call_text.substr(0, cut));
  if (!name) return std::unexpected(name.error());
  return CallHead{std::move(*name), call_text.substr(cut + 1)};
}

std::expected<Payload, std::string> read_call_body(std::string_view body) {
  if (body.starts_with('*')) {
    auto decoded = decode_base64(body.substr(1));
    if (!decoded) return std::unexpected(malformed + ": bytes are not base64 text");
    return Payload(std::move(*decoded));
  }
  auto json = parse_ipc_json(body);
  if (json.is_discarded()) return std::unexpected(malformed + ": the arguments are not JSON");
  if (json.is_null()) json = nlohmann::json::object();
  return Payload(std::move(json));
}

}  // namespace orvak::shell::detail
