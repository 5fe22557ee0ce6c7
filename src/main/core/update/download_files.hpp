// The files of an update download: the folder "orvak-update" in the temporary folder and the
// package file in it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvak::app {

inline constexpr std::string_view download_folder_name = "orvak-update";

// `tmpdir` (the value of TMPDIR; unset or empty means "/tmp") joined with "orvak-update".
std::filesystem::path download_folder_path(std::optional<std::string_view> tmpdir);
// The same from the process environment.
std::filesystem::path download_folder_path();

// Creates `folder` (and the missing folders above it) unless it exists, makes sure it is a real
// folder of the user running the program (not a link, not someone else's) and private to that
// user, then creates or truncates the file `name` in it without following a link and makes it
// private (0600) whatever mode it had. Answers the file's path; a refused folder is left as it
// is and nothing is created in it.
std::expected<std::filesystem::path, std::string> create_download_file(
    const std::filesystem::path& folder, std::string_view name);

// The name a checked package is started under: ".verified-" before its download name, in the
// same folder. Page names never begin with a dot once sanitised, so no later begin or chunk can
// reach the file that the installer reads.
std::filesystem::path verified_package_path(const std::filesystem::path& download_path);

// Renames the file `from` to `to` (both in the same folder) and checks that `to` then names the
// file open at `file_fd`, the same device and inode: a file swapped in under `from` since it was
// opened is not taken for it. Links are not followed.
std::expected<void, std::string> rename_download_file(const std::filesystem::path& from,
                                                      const std::filesystem::path& to, int file_fd);

// Appends all of `bytes` to the existing file at `path` (never creating it, never following a
// link). On failure the file is cut back to its former length, so it keeps matching the count
// of bytes received, and the system's error text is answered.
std::expected<void, std::string> append_to_download(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> bytes);

// The path as text for a reply: bytes that are not valid UTF-8 become U+FFFD.
std::string path_reply_text(const std::filesystem::path& path);

}  // namespace orvak::app
