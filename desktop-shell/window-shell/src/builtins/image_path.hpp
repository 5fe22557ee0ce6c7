// Where `from_path` may read an image: only inside the application's own folders (its data,
// config, cache and log folders below the user's) and its installed icons (files named after
// the application's identifier below an "icons" or "pixmaps" folder of a system data folder).
// Never an arbitrary path that a page names.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace orvak::shell::detail {

// The folders of the application `identifier` on this machine.
std::vector<std::string> application_folders(std::string_view identifier);

// The real path (symbolic links resolved) of `path` when the application may read it there.
std::expected<std::string, std::string> readable_image_path(std::string_view path,
                                                            std::string_view identifier);

}  // namespace orvak::shell::detail
