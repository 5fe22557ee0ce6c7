// The path helpers behind the path built-ins: POSIX paths, "/" as the only separator, worked
// on as text. Nothing here touches the file system. Pure logic.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orvak::shell::detail::path {

bool is_absolute(std::string_view path);
// Folds "." and ".." and repeated separators; keeps one trailing "/" when the path had one;
// "" becomes ".". A ".." at the root stays at the root.
std::string normalize(std::string_view path);
// The parts joined with "/", empty parts left out, then normalized; no parts gives ".".
std::string join(std::span<const std::string> parts);
// Joins from the right until a part is absolute, in front of `cwd` (absolute) when none is;
// normalized, with no trailing "/" except for the root.
std::string resolve(std::span<const std::string> parts, std::string_view cwd);
// The last part, trailing "/" ignored; with `ext` given and the part ending in it (and being
// longer), that ending is cut off.
std::string basename(std::string_view path, std::string_view ext = {});
// All but the last part: "." for a relative path of one part, "/" for the root.
std::string dirname(std::string_view path);
// From the last "." of the last part, unless that "." begins it: ".txt", or "".
std::string extname(std::string_view path);

}  // namespace orvak::shell::detail::path
