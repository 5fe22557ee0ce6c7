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
#include "update/unique_fd.hpp"

namespace orvak::app {

inline constexpr std::string_view bad_installer_name_error = "bad installer name";
inline constexpr std::string_view unsupported_installer_kind_error = "unsupported installer kind";
inline constexpr std::string_view bad_base64_error = "bad base64";
inline constexpr std::string_view no_download_error = "no download in progress";
inline constexpr std::string_view incomplete_download_error = "incomplete download";
inline constexpr std::string_view size_mismatch_error = "size mismatch";
inline constexpr std::string_view update_already_started_error =
    "update already started: no other until the program restarts";

// (Re)starts the download: a fresh empty file named after `filename` in `folder`, and the slot
// pointing at it with the announced total (0 for none) and nothing received. Answers the path.
std::expected<std::filesystem::path, std::string> begin_update_download(
    DownloadSlot& slot, std::string_view filename, std::optional<std::uint64_t> total,
    const std::filesystem::path& folder);

// Decodes one base64 chunk and appends it to the download file. Answers the progress after it.
std::expected<UpdateProgress, std::string> append_update_chunk(DownloadSlot& slot,
                                                               std::string_view data);

inline constexpr std::string_view file_opener = "xdg-open";

// How a package is started: the package itself (with `args`), or the desktop's file opener
// `xdg-open` with the package's path as its one argument. `make_executable`: set the package's
// mode to 0755 first.
struct InstallerLaunch {
  bool through_opener = false;
  std::vector<std::string> args;
  bool make_executable = false;
};

// By the package file's name, lower-cased: ".exe"/".msi" run with "/S", "/UPDATE", "/R";
// ".appimage" made executable and run; anything else handed to xdg-open.
InstallerLaunch installer_launch(const std::filesystem::path& path);

// A package that passed every check, under its verified name, with the file that was checked
// still open: what is started is what was read.
struct InstallPlan {
  std::filesystem::path download_path;  // where the chunks went; the page's name for it
  std::filesystem::path path;           // the checked package now, see verified_package_path
  UpdateFd package;                     // the checked file, open for reading
  InstallerLaunch launch;
};

// Checks that the download is complete, of the announced size, and signed by `public_key` with
// `signature` for its file name, then moves it to its verified name. Answers how to start it.
// Nothing here starts anything, and a refused package stays where it was.
std::expected<InstallPlan, std::string> prepare_update_install(
    DownloadSlot& slot, std::optional<std::string_view> signature, std::string_view public_key);

// After a start that failed: the package gets its download name back, so the page may try
// again as if the install had not been asked for.
std::expected<void, std::string> undo_update_install(const InstallPlan& plan);

// After a start that worked: every later update command answers update_already_started_error.
// The three commands run one after the other on the event-loop thread, so none can come
// between the start and this.
void close_update_slot(DownloadSlot& slot);

}  // namespace orvak::app
