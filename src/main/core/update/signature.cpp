#include "update/signature.hpp"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvak::app {

namespace {

constexpr std::size_t key_id_bytes = 8;
constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

struct PublicKey {
  std::array<unsigned char, key_id_bytes> key_id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

struct Signature {
  std::array<unsigned char, key_id_bytes> key_id{};
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  std::string trusted_comment;
  std::array<unsigned char, crypto_sign_BYTES> global_signature{};
};

std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Strict padded base64 of exactly `size` bytes.
std::optional<std::vector<unsigned char>> decode_exact(std::string_view text, std::size_t size) {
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

std::optional<PublicKey> parse_public_key(std::string_view line) {
  const auto bytes = decode_exact(trim(line), 2 + key_id_bytes + crypto_sign_PUBLICKEYBYTES);
  if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') return std::nullopt;
  PublicKey key;
  std::memcpy(key.key_id.data(), bytes->data() + 2, key_id_bytes);
  std::memcpy(key.key.data(), bytes->data() + 2 + key_id_bytes, key.key.size());
  return key;
}

// The four lines of a .minisig file: untrusted comment, signature, trusted comment, global
// signature. Line ends may be "\n" or "\r\n"; only empty lines may follow.
std::optional<Signature> parse_signature(std::string_view text) {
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
  const auto signature = decode_exact(lines[1], 2 + key_id_bytes + crypto_sign_BYTES);
  const auto global = decode_exact(lines[3], crypto_sign_BYTES);
  if (!signature || !global) return std::nullopt;
  // "ED" only: the prehashed form. The legacy "Ed" signs the file itself, which would have to be
  // read into memory whole before it could be checked.
  if ((*signature)[0] != 'E' || (*signature)[1] != 'D') return std::nullopt;
  Signature parsed;
  std::memcpy(parsed.key_id.data(), signature->data() + 2, key_id_bytes);
  std::memcpy(parsed.signature.data(), signature->data() + 2 + key_id_bytes, crypto_sign_BYTES);
  parsed.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  std::memcpy(parsed.global_signature.data(), global->data(), crypto_sign_BYTES);
  return parsed;
}

// Calls `consume` with the file's content from its start, piece by piece.
template <class Consume>
bool read_whole_file(int fd, Consume&& consume) {
  std::vector<unsigned char> buffer(1 << 20);
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    consume(buffer.data(), static_cast<std::size_t>(n));
    offset += n;
  }
}

bool verify_content(int fd, const Signature& signature, const PublicKey& key) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  if (!read_whole_file(fd, [&](const unsigned char* data, std::size_t size) {
        crypto_generichash_update(&state, data, size);
      })) {
    return false;
  }
  std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
  crypto_generichash_final(&state, hash.data(), hash.size());
  return crypto_sign_verify_detached(signature.signature.data(), hash.data(), hash.size(),
                                     key.key.data()) == 0;
}

bool verify_global(const Signature& signature, const PublicKey& key) {
  std::vector<unsigned char> message(signature.signature.begin(), signature.signature.end());
  message.insert(message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  return crypto_sign_verify_detached(signature.global_signature.data(), message.data(),
                                     message.size(), key.key.data()) == 0;
}

// The trusted comment is tab-separated "key:value" fields. It names the package only through
// exactly one "file:" field: two would leave open which one the publisher meant.
bool names_file(std::string_view trusted_comment, std::string_view file_name) {
  constexpr std::string_view field = "file:";
  std::optional<std::string_view> named;
  for (;;) {
    const auto tab = trusted_comment.find('\t');
    const std::string_view piece = trusted_comment.substr(0, tab);
    if (piece.starts_with(field)) {
      if (named) return false;
      named = piece.substr(field.size());
    }
    if (tab == std::string_view::npos) break;
    trusted_comment.remove_prefix(tab + 1);
  }
  return named && *named == file_name;
}

}  // namespace

std::expected<void, std::string_view> verify_package_signature(
    int package_fd, std::string_view file_name, std::optional<std::string_view> signature_text,
    std::string_view public_key) {
  if (trim(public_key).empty()) return std::unexpected(signing_key_not_configured_error);
  if (sodium_init() < 0) return std::unexpected(signature_invalid_error);
  const auto key = parse_public_key(public_key);
  if (!key) return std::unexpected(signing_key_not_configured_error);
  if (!signature_text || trim(*signature_text).empty()) {
    return std::unexpected(signature_missing_error);
  }
  const auto signature = parse_signature(*signature_text);
  // The cheap checks first: the whole package is read only for a signature that could pass.
  if (!signature || signature->key_id != key->key_id || !verify_global(*signature, *key) ||
      !names_file(signature->trusted_comment, file_name) ||
      !verify_content(package_fd, *signature, *key)) {
    return std::unexpected(signature_invalid_error);
  }
  return {};
}

}  // namespace orvak::app
