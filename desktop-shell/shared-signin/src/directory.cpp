#include "orvak/signin/directory.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvak/signin/text.hpp"

namespace orvak::signin {
namespace {

constexpr std::uint64_t fnv_offset_basis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnv_prime = 0x100000001b3ULL;

// An environment variable that is set and not empty.
std::optional<std::string_view> env_nonempty(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string_view(value);
}

}  // namespace

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t hash = fnv_offset_basis;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= fnv_prime;
  }
  return hash;
}

std::string signin_dir_name(std::optional<std::string_view> home) {
  const std::uint64_t hash = fnv1a_64(home.value_or(std::string_view{}));
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash & 0xFFFFFFFFU));
  return std::string("orvak-signin-") + digits;
}

std::filesystem::path signin_dir() {
  if (const auto own = env_nonempty("ORVAK_SIGNIN_DIR")) return std::filesystem::path(*own);
  // An empty TMPDIR would make the directory relative to wherever the program was started,
  // so it counts as unset like the other variables here.
  std::filesystem::path base(env_nonempty("XDG_RUNTIME_DIR")
                                 .or_else([] { return env_nonempty("TMPDIR"); })
                                 .value_or("/tmp"));
  std::optional<std::string_view> home;
  if (const char* h = std::getenv("HOME"); h != nullptr && is_valid_utf8(h)) home = h;
  return base / signin_dir_name(home);
}

}  // namespace orvak::signin
