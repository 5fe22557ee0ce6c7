#include "update/update_steps.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "update/base64.hpp"
#include "update/download_files.hpp"
#include "update/installer_name.hpp"
#include "update/signature.hpp"
#include "update/unique_fd.hpp"

namespace orvak::app {

namespace fs = std::filesystem;

namespace {

std::unexpected<std::string> failure(std::string_view text) {
  return std::unexpected(std::string(text));
}

}  // namespace

std::expected<fs::path, std::string> begin_update_download(DownloadSlot& slot,
                                                           std::string_view filename,
                                                           std::optional<std::uint64_t> total,
                                                           const fs::path& folder) {
  const auto name = sanitize_installer_name(filename);
  if (!name) return failure(bad_installer_name_error);
  if (!find_installer_kind(*name)) return failure(unsupported_installer_kind_error);
  auto path = create_download_file(folder, *name);
  if (!path) return std::unexpected(path.error());
  auto set = slot.with_lock([&](DownloadState& state) {
    state.path = *path;
    state.total = total.value_or(0);
    state.received = 0;
  });
  if (!set) return std::unexpected(set.error());
  return *path;
}

std::expected<UpdateProgress, std::string> append_update_chunk(DownloadSlot& slot,
                                                               std::string_view data) {
  const auto bytes = decode_base64(data);
  if (!bytes) return failure(bad_base64_error);
  auto counts =
      slot.with_lock([&](DownloadState& state) -> std::expected<UpdateProgress, std::string> {
        if (!state.path) return failure(no_download_error);
        if (auto appended = append_to_download(*state.path, *bytes); !appended) {
          return std::unexpected(appended.error());
        }
        state.received += bytes->size();
        return UpdateProgress{state.received, state.total, 0};
      });
  if (!counts) return std::unexpected(counts.error());
  if (!*counts) return std::unexpected(counts->error());
  return make_update_progress((*counts)->received, (*counts)->total);
}

InstallerLaunch installer_launch(const fs::path& path) {
  const std::string name = ascii_lower(path.filename().native());
  if (name.size() >= 4 && (name.ends_with(".exe") || name.ends_with(".msi"))) {
    return {path.native(), {"/S", "/UPDATE", "/R"}, false};
  }
  if (name.size() >= 9 && name.ends_with(".appimage")) return {path.native(), {}, true};
  return {"xdg-open", {path.native()}, false};
}

std::expected<InstallPlan, std::string> prepare_update_install(
    DownloadSlot& slot, std::optional<std::string_view> signature, std::string_view public_key) {
  auto copied = slot.with_lock([](DownloadState& state) { return state; });
  if (!copied) return std::unexpected(copied.error());
  if (!copied->path) return failure(no_download_error);
  const DownloadState& download = *copied;

  // The checks and the signature read the same open file, so what is checked is what is there.
  UpdateFd file(::open(download.path->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size == 0 || static_cast<std::uint64_t>(status.st_size) != download.received) {
    return failure(incomplete_download_error);
  }
  if (download.total != 0 && download.total != download.received) {
    return failure(size_mismatch_error);
  }
  if (auto authentic = verify_package_signature(file.get(), signature, public_key); !authentic) {
    return failure(authentic.error());
  }
  return InstallPlan{*download.path, installer_launch(*download.path)};
}

}  // namespace orvak::app
