// The authenticity check of an update package: a minisign signature made with the publisher's
// key, whose public key is fixed when the program is built.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

namespace orvak::app {

inline constexpr std::string_view signing_key_not_configured_error =
    "update signing key not configured";
inline constexpr std::string_view signature_missing_error = "update signature missing";
inline constexpr std::string_view signature_invalid_error = "update signature invalid";

// Checks that `signature` (the text of a .minisig file) signs the whole content of the open file
// `package_fd` with the key `public_key` (the base64 line of a minisign public key), and that
// its trusted comment names the package: exactly one "file:" field (minisign's default comment
// is "timestamp:<n>\tfile:<name>\thashed") whose value is `file_name`, byte for byte. Without
// that, any file the publisher ever signed could be handed over under a name of another kind.
// Only the prehashed form ("ED": Ed25519 over the BLAKE2b-512 hash of the file) passes; the
// legacy form ("Ed") would need the whole package in memory. The key ids must match and the
// trusted comment's global signature must hold. Answers one of the three error texts above.
std::expected<void, std::string_view> verify_package_signature(
    int package_fd, std::string_view file_name, std::optional<std::string_view> signature,
    std::string_view public_key);

}  // namespace orvak::app
