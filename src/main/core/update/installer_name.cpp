#include "update/installer_name.hpp"

namespace orvak::app {

namespace {

bool is_kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::string> sanitize_installer_name(std::string_view filename) {
  if (const auto cut = filename.find_last_of("/\\"); cut != std::string_view::npos) {
    filename.remove_prefix(cut + 1);
  }
  std::string name;
  for (char c : filename) {
    if (is_kept(c)) name.push_back(c);
  }
  const auto first = name.find_first_not_of('.');
  if (first == std::string::npos) return std::nullopt;
  const auto last = name.find_last_not_of('.');
  name = name.substr(first, last - first + 1);
  if (name.size() > max_installer_name_length) return std::nullopt;
  return name;
}

std::optional<InstallerKind> find_installer_kind(std::string_view name) {
  const std::string lower = ascii_lower(name);
  for (const auto& row : installer_kinds) {
    if (lower.ends_with(row.suffix)) return row.kind;
  }
  return std::nullopt;
}

}  // namespace orvak::app
