// The text forms of minisign: the base64 line of a public key and the four lines of a .minisig
// signature file. Reading them checks their form only; signature.hpp checks what they sign.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::app::minisign {

inline constexpr std::size_t key_id_bytes = 8;
inline constexpr std::size_t public_key_bytes = 32;  // Ed25519
inline constexpr std::size_t signature_bytes = 64;   // Ed25519

struct PublicKey {
  std::array<unsigned char, key_id_bytes> key_id{};
  std::array<unsigned char, public_key_bytes> key{};
};

// The prehashed form ("ED": Ed25519 over the BLAKE2b-512 hash of the file) only.
struct SignatureFile {
  std::array<unsigned char, key_id_bytes> key_id{};
  std::array<unsigned char, signature_bytes> signature{};
  std::string trusted_comment;  // what follows "trusted comment: "
  std::array<unsigned char, signature_bytes> global_signature{};
};

// The base64 line of a .pub file ("Ed", key id, key), blanks around it allowed.
std::optional<PublicKey> parse_public_key(std::string_view line);

// Untrusted comment, signature, trusted comment, global signature: lines that end in "\n" or
// "\r\n", the base64 ones strict and padded; only empty lines may follow. The legacy form
// ("Ed", Ed25519 over the file itself) does not read: it would need the whole package in memory.
std::optional<SignatureFile> parse_signature_file(std::string_view text);

}  // namespace orvak::app::minisign
