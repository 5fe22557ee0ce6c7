#include <charconv>

#include "orvak/config/identity.hpp"

namespace orvak::config {

namespace {

std::expected<std::uint64_t, std::string> number(std::string_view part) {
  if (part.empty() || (part.size() > 1 && part.front() == '0')) {
    return std::unexpected("bad version number \"" + std::string(part) + "\"");
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc{} || end != part.data() + part.size()) {
    return std::unexpected("bad version number \"" + std::string(part) + "\"");
  }
  return value;
}

bool is_identifier_text(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return text.front() != '.' && text.back() != '.' && text.find("..") == std::string_view::npos;
}

}  // namespace

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  std::string_view core = text;
  if (const auto plus = core.find('+'); plus != std::string_view::npos) {
    version.build = std::string(core.substr(plus + 1));
    if (!is_identifier_text(version.build)) return std::unexpected("bad build part");
    core = core.substr(0, plus);
  }
  if (const auto dash = core.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(core.substr(dash + 1));
    if (!is_identifier_text(version.pre_release)) return std::unexpected("bad pre-release part");
    core = core.substr(0, dash);
  }
  const auto first = core.find('.');
  const auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
  if (second == std::string_view::npos) {
    return std::unexpected("not a semantic version: \"" + std::string(text) + "\"");
  }
  const auto major = number(core.substr(0, first));
  const auto minor = number(core.substr(first + 1, second - first - 1));
  const auto patch = number(core.substr(second + 1));
  if (!major) return std::unexpected(major.error());
  if (!minor) return std::unexpected(minor.error());
  if (!patch) return std::unexpected(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

}  // namespace orvak::config
