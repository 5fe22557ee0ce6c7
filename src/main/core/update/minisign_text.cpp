#include "update/minisign_text.hpp"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace orvak::app::minisign {
namespace {

static_assert(public_key_bytes == crypto_sign_PUBLICKEYBYTES);
static_assert(signature_bytes == crypto_sign_BYTES);

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

constexpr std::string_view base64_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Strict padded base64 of exactly `size` bytes.
std::optional<std::vector<unsigned char>> decode_exact(std::string_view text, std::size_t size) {
  // libsodium 1.0.18 decodes every byte from 0x80 up as "/": such a text is not base64.
  if (text.find_first_not_of(base64_alphabet) != std::string_view::npos) return std::nullopt;
  std::vector<unsigned char> bytes(size + 1);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || length != size) {
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::optional<PublicKey> parse_public_key(std::string_view line) {
  const auto bytes = decode_exact(trim(line), 2 + key_id_bytes + public_key_bytes);
  if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') return std::nullopt;
  PublicKey key;
  std::memcpy(key.key_id.data(), bytes->data() + 2, key_id_bytes);
  std::memcpy(key.key.data(), bytes->data() + 2 + key_id_bytes, key.key.size());
  return key;
}

std::optional<SignatureFile> parse_signature_file(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) ||
      !lines[2].starts_with(trusted_prefix)) {
    return std::nullopt;
  }
  const auto signature = decode_exact(lines[1], 2 + key_id_bytes + signature_bytes);
  const auto global = decode_exact(lines[3], signature_bytes);
  if (!signature || !global) return std::nullopt;
  if ((*signature)[0] != 'E' || (*signature)[1] != 'D') return std::nullopt;
  SignatureFile parsed;
  std::memcpy(parsed.key_id.data(), signature->data() + 2, key_id_bytes);
  std::memcpy(parsed.signature.data(), signature->data() + 2 + key_id_bytes, signature_bytes);
  parsed.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  std::memcpy(parsed.global_signature.data(), global->data(), signature_bytes);
  return parsed;
}

}  // namespace orvak::app::minisign
