/*
 * Answers where the harness's programs and certificates are from macros fixed at build time, and
 * reads from the environment what differs per run: the program under test, the scratch root and
 * the sandbox flag.
 */
#include "orvak/e2e/paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace orvak::e2e {

std::filesystem::path server_program() {
  return ORVAK_E2E_SERVER_PROGRAM;
}
std::filesystem::path recorder_program() {
  return ORVAK_E2E_RECORDER_PROGRAM;
}
std::filesystem::path cert_dir() {
  return ORVAK_E2E_CERT_DIR;
}

std::optional<std::filesystem::path> program_from_env(std::string_view variable) {
  const char* value = std::getenv(std::string(variable).c_str());
  if (value == nullptr || *value == '\0' || ::access(value, X_OK) != 0) return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path scratch_dir(std::string_view label) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/" + std::string(label) + ".XXXXXX";
  // mkdtemp replaces the X's inside pattern's own buffer, so the string returned below is the real
  // folder name. The parent folder must already exist.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder " + pattern);
  }
  return pattern;
}

bool in_sandbox() {
  const char* value = std::getenv("ORVAK_SANDBOX");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace orvak::e2e
