#include "update/signature.hpp"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "update/minisign_text.hpp"

namespace orvak::app {

namespace {

using minisign::PublicKey;
using minisign::SignatureFile;
using minisign::SignatureForm;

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
  if (signature.form == SignatureForm::prehashed) {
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
  std::vector<unsigned char> content;
  if (!read_whole_file(fd, [&](const unsigned char* data, std::size_t size) {
        content.insert(content.end(), data, data + size);
      })) {
    return false;
  }
  return crypto_sign_verify_detached(signature.signature.data(), content.data(), content.size(),
                                     key.key.data()) == 0;
}

bool verify_global(const SignatureFile& signature, const PublicKey& key) {
  std::vector<unsigned char> message(signature.signature.begin(), signature.signature.end());
  message.insert(message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  return crypto_sign_verify_detached(signature.global_signature.data(), message.data(),
                                     message.size(), key.key.data()) == 0;
}

}  // namespace

std::expected<void, std::string_view> verify_package_signature(
    int package_fd, std::optional<std::string_view> signature_text, std::string_view public_key) {
  if (is_blank(public_key)) return std::unexpected(signing_key_not_configured_error);
  if (sodium_init() < 0) return std::unexpected(signature_invalid_error);
  const auto key = minisign::parse_public_key(public_key);
  if (!key) return std::unexpected(signing_key_not_configured_error);
  if (!signature_text || is_blank(*signature_text)) {
    return std::unexpected(signature_missing_error);
  }
  const auto signature = minisign::parse_signature_file(*signature_text);
  if (!signature || signature->key_id != key->key_id ||
      !verify_content(package_fd, *signature, *key) || !verify_global(*signature, *key)) {
    return std::unexpected(signature_invalid_error);
  }
  return {};
}

}  // namespace orvak::app
