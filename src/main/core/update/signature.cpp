#include "update/signature.hpp"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "update/minisign_text.hpp"

namespace orvak::app {

namespace {

using minisign::PublicKey;
using minisign::SignatureFile;

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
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

bool verify_content(int fd, const SignatureFile& signature, const PublicKey& key) {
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

bool verify_global(const SignatureFile& signature, const PublicKey& key) {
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
  if (is_blank(public_key)) return std::unexpected(signing_key_not_configured_error);
  if (sodium_init() < 0) return std::unexpected(signature_invalid_error);
  const auto key = minisign::parse_public_key(public_key);
  if (!key) return std::unexpected(signing_key_not_configured_error);
  if (!signature_text || is_blank(*signature_text)) {
    return std::unexpected(signature_missing_error);
  }
  const auto signature = minisign::parse_signature_file(*signature_text);
  // The cheap checks first: the whole package is read only for a signature that could pass.
  if (!signature || signature->key_id != key->key_id || !verify_global(*signature, *key) ||
      !names_file(signature->trusted_comment, file_name) ||
      !verify_content(package_fd, *signature, *key)) {
    return std::unexpected(signature_invalid_error);
  }
  return {};
}

}  // namespace orvak::app
