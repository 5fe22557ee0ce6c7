/*
 * Takes POSIX paths apart and puts them together as text alone: the file system is never asked, so
 * a path need not exist and symbolic links are not followed. normalize() is the core, and join()
 * and resolve() glue their parts together and pass the result through it. basename(), dirname()
 * and extname() cut trailing slashes first, so "a/b/" is read like "a/b".
 */
#include "builtins/path_ops.hpp"

#include <vector>

namespace orvak::shell::detail::path {
namespace {

// The path without its trailing separators; the root stays "/".
std::string_view trim_trailing(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

bool is_absolute(std::string_view path) {
  return path.starts_with('/');
}

// Keeps a trailing slash but drops empty and "." parts: "/a/./b//../c/" becomes "/a/c/".
std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = is_absolute(path);
  const bool trailing = path.ends_with('/');
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  // begin may equal the size, after a trailing slash or for the last empty part; the step past the
  // end then stops the loop.
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(begin, end - begin);
    begin = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Only a real name is taken back, so "../.." keeps both parts. At the root there is nothing
      // above, and "/../a" becomes "/a".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);  // a relative path may climb above its start
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  if (out.empty()) return absolute ? "/" : (trailing ? "./" : ".");
  if (trailing && out != "/") out += '/';
  return out;
}

std::string join(std::span<const std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalize(joined);
}

std::string resolve(std::span<const std::string> parts, std::string_view cwd) {
  std::string resolved;
  // Goes from the last part to the first and stops at an absolute one: for "/a", "/c", "d" it
  // builds "/c/d" and never looks at "/a".
  for (auto it = parts.rbegin(); it != parts.rend() && !is_absolute(resolved); ++it) {
    if (it->empty()) continue;
    resolved = resolved.empty() ? *it : *it + "/" + resolved;
  }
  if (!is_absolute(resolved))
    resolved = std::string(cwd) + (resolved.empty() ? "" : "/" + resolved);
  return std::string(trim_trailing(normalize(resolved)));
}

std::string basename(std::string_view path, std::string_view ext) {
  path = trim_trailing(path);
  if (path == "/") return "";
  const std::size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The name must be longer than the extension, so ".txt" with the extension ".txt" stays whole.
  if (!ext.empty() && last.size() > ext.size() && last.ends_with(ext)) {
    last.remove_suffix(ext.size());
  }
  return std::string(last);
}

std::string dirname(std::string_view path) {
  if (path.empty()) return ".";
  path = trim_trailing(path);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  std::string_view dir = path.substr(0, slash);
  dir = trim_trailing(dir);
  // Nothing is left before the slash for "/a", whose folder is the root.
  return dir.empty() ? "/" : std::string(dir);
}

std::string extname(std::string_view path) {
  const std::string last = basename(path);
  if (last == "..") return "";
  const std::size_t dot = last.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".profile" gives "", "a.tar.gz" gives
  // ".gz".
  if (dot == std::string::npos || dot == 0) return "";
  return last.substr(dot);
}

}  // namespace orvak::shell::detail::path
