// Installer file names: what a page's file name becomes on disk, and which kinds of package the
// shell knows how to start.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::app {

enum class InstallerKind { exe, msi, appimage, deb };

struct InstallerKindRow {
  std::string_view suffix;
  InstallerKind kind;
};

// In the order in which they are tried.
inline constexpr std::array<InstallerKindRow, 4> installer_kinds{{
    {".exe", InstallerKind::exe},
    {".msi", InstallerKind::msi},
    {".appimage", InstallerKind::appimage},
    {".deb", InstallerKind::deb},
}};

inline constexpr std::size_t max_installer_name_length = 128;

// The last path component of `filename` (after "/" or "\"), with everything but ASCII letters,
// digits, "-", "." and "_" dropped and leading and trailing dots removed; nothing when that
// leaves an empty name or one longer than 128 characters.
std::optional<std::string> sanitize_installer_name(std::string_view filename);

// The first kind whose suffix the name, lower-cased, ends with.
std::optional<InstallerKind> find_installer_kind(std::string_view name);

std::string ascii_lower(std::string_view text);

}  // namespace orvak::app
