/*
 * Decides which image file a page's path may lead to and hands back its real path, or error text.
 * The path must be absolute; it is normalized, tested against the permitted folders, resolved
 * through its links, and tested again. Both tests go through the same check, which accepts the
 * application's own folders first and its installed icons second. No state is kept between calls,
 * and the file itself is not opened here.
 */
#include "builtins/image_path.hpp"

#include <glib.h>

#include <climits>
#include <cstdlib>

#include "builtins/path_ops.hpp"

namespace orvak::shell::detail {

namespace {

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Strictly below the folder: the folder itself does not count, and the next character must be a
// slash, so "/a/bc" is not inside "/a/b". An empty folder, which real_path gives on failure,
// contains nothing.
bool inside(std::string_view path, std::string_view folder) {
  return !folder.empty() && path.size() > folder.size() && path.starts_with(folder) &&
         path[folder.size()] == '/';
}

// An installed icon: <system data folder>/icons/.../<identifier>.<ext>, or .../pixmaps/...
bool installed_icon(std::string_view path, std::string_view identifier) {
  const std::string name = path::basename(path);
  const std::string ext = path::extname(path);
  // The whole name before the extension has to match, so a longer name that merely begins with the
  // identifier is refused.
  if (name.substr(0, name.size() - ext.size()) != identifier) return false;
  for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir) {
    for (const char* below : {"/icons", "/pixmaps"}) {
      const std::string folder = path::normalize(std::string(*dir) + below);
      // Both forms of the folder are tried because the caller passes the written path first and
      // the resolved one later; a data folder that is itself a link matches each of them in a
      // different form.
      if (inside(path, folder) || inside(path, real_path(folder))) return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> application_folders(std::string_view identifier) {
  std::vector<std::string> folders;
  for (const char* base :
       {g_get_user_data_dir(), g_get_user_config_dir(), g_get_user_cache_dir()}) {
    if (base && *base)
      folders.push_back(path::join({{std::string(base), std::string(identifier)}}));
  }
  return folders;
}

namespace {

// Checked twice: first the path as written, so that a path outside tells nothing about what
// exists there; then the real path, so that a link inside cannot lead outside.
bool allowed(std::string_view path, std::string_view identifier) {
  for (const std::string& folder : application_folders(identifier)) {
    if (inside(path, folder) || inside(path, real_path(folder))) return true;
  }
  return installed_icon(path, identifier);
}

}  // namespace

std::expected<std::string, std::string> readable_image_path(std::string_view path,
                                                            std::string_view identifier) {
  if (!path::is_absolute(path))
    return std::unexpected(std::string("the image path must be absolute"));
  const std::string outside =
      "the image file " + std::string(path) + " is outside the application's own folders";
  const std::string written = path::normalize(path);
  if (!allowed(written, identifier)) return std::unexpected(outside);
  const std::string real = real_path(written);
  if (real.empty())
    return std::unexpected("the image file " + std::string(path) + " cannot be read");
  if (!allowed(real, identifier)) return std::unexpected(outside);
  return real;
}

}  // namespace orvak::shell::detail
