#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::e2e {

// Where the harness's own pieces are, fixed when the tests are built.
std::filesystem::path server_program();    // orvak-e2e-server
std::filesystem::path recorder_program();  // orvak-e2e-recorder, the body of every stand-in
std::filesystem::path cert_dir();          // build/test-certs: ca.pem, server.pem, server.key
inline std::filesystem::path ca_cert() {
  return cert_dir() / "ca.pem";
}
inline std::filesystem::path server_cert() {
  return cert_dir() / "server.pem";
}
inline std::filesystem::path server_key() {
  return cert_dir() / "server.key";
}

// A program path handed to the test through an environment variable (set with the test's
// ENVIRONMENT, e.g. ORVAK_PROGRAM=$<TARGET_FILE:orvak-dictionary>); nullopt when it is unset or no
// executable is there, so the test can skip with a message.
std::optional<std::filesystem::path> program_from_env(std::string_view variable);

// A new, empty folder under $TMPDIR (the sandbox's private folder), named after `label`.
std::filesystem::path scratch_dir(std::string_view label);

// True inside in-sandbox, where the test hosts resolve and the display has a window manager.
bool in_sandbox();

}  // namespace orvak::e2e
