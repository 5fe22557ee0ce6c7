// The application's identity and package information, fixed when it is built.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace orvak::config {

struct AppIdentity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;    // reverse-dotted
  std::string_view package_name;  // the source package, with an underscore
  std::string_view authors;
  std::string_view description;
};

inline constexpr AppIdentity app_identity{
    .product_name = "Orvak-dictionary",
    .version = "1.0.0",
    .identifier = "io.orvak.desktop.dictionary",
    .package_name = "orvak_dictionary",
    .authors = "Orvak",
    .description = "Orvak desktop standalone \xE2\x80\x94 dictionary",
};

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // empty: none
  std::string build;        // empty: none
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// "MAJOR.MINOR.PATCH[-PRE][+BUILD]" with numbers without leading zeros.
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

}  // namespace orvak::config
