// The file work and the checks of the three update commands, apart from the window shell: the
// command bodies read the arguments, call these, and emit, start and answer.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/download_slot.hpp"
#include "update/progress.hpp"

namespace orvak::app {

inline constexpr std::string_view bad_installer_name_error = "bad installer name";
inline constexpr std::string_view unsupported_installer_kind_error = "unsupported installer kind";
inline constexpr std::string_view bad_base64_error = "bad base64";
inline constexpr std::string_view no_download_error = "no download in progress";
inline constexpr std::string_view incomplete_download_error = "incomplete download";
inline constexpr std::string_view size_mismatch_error = "size mismatch";

// (Re)starts the download: a fresh empty file named after `filename` in `folder`, and the slot
// pointing at it with the announced total (0 for none) and nothing received. Answers the path.
std::expected<std::filesystem::path, std::string> begin_update_download(
    DownloadSlot& slot, std::string_view filename, std::optional<std::uint64_t> total,
    const std::filesystem::path& folder);

// Decodes one base64 chunk and appends it to the download file. Answers the progress after it.
std::expected<UpdateProgress, std::string> append_update_chunk(DownloadSlot& slot,
                                                               std::string_view data);

// How a package is started. `make_executable`: set its mode to 0755 first.
struct InstallerLaunch {
  std::string program;
  std::vector<std::string> args;
  bool make_executable = false;
};

// By the package file's name, lower-cased: ".exe"/".msi" run with "/S", "/UPDATE", "/R";
// ".appimage" made executable and run; anything else handed to xdg-open.
InstallerLaunch installer_launch(const std::filesystem::path& path);

struct InstallPlan {
  std::filesystem::path path;
  InstallerLaunch launch;
};

// Checks that the download is complete, of the announced size, and signed by `public_key` with
// `signature`; answers how to start it. Nothing here starts anything.
std::expected<InstallPlan, std::string> prepare_update_install(
    DownloadSlot& slot, std::optional<std::string_view> signature, std::string_view public_key);

}  // namespace orvak::app
