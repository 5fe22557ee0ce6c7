#include "ipc_message.hpp"

#include <array>

#include "ipc_json.hpp"

namespace orvak::shell::detail {

namespace {

constexpr std::array<std::int8_t, 256> base64_table() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}

const std::string malformed = "malformed call";

}  // namespace

std::expected<Bytes, std::string> decode_base64(std::string_view text) {
  static constexpr auto table = base64_table();
  if (text.size() % 4 != 0) return std::unexpected(std::string("bad base64"));
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i + pad < text.size(); ++i) {
    auto v = table[static_cast<unsigned char>(text[i])];
    if (v < 0) return std::unexpected(std::string("bad base64"));
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  return out;
}

std::expected<IpcMessage, std::string> parse_ipc_message(std::string_view url,
                                                         std::string_view call_json) {
  auto json = parse_ipc_json(call_json);
  if (json.is_discarded() || !json.is_object()) return std::unexpected(malformed);
  auto cmd = json.find("cmd");
  if (cmd == json.end() || !cmd->is_string())
    return std::unexpected(malformed + ": no command name");
  IpcMessage m;
  m.cmd = cmd->get<std::string>();
  m.url = std::string(url);
  auto bytes = json.find("bytes");
  if (bytes != json.end() && !bytes->is_null()) {
    if (!bytes->is_string()) return std::unexpected(malformed + ": bytes are not base64 text");
    auto decoded = decode_base64(bytes->get_ref<const std::string&>());
    if (!decoded) return std::unexpected(malformed + ": bytes are not base64 text");
    m.args = std::move(*decoded);
    return m;
  }
  auto args = json.find("args");
  if (args == json.end() || args->is_null())
    m.args = nlohmann::json::object();
  else
    m.args = std::move(*args);
  return m;
}

}  // namespace orvak::shell::detail
