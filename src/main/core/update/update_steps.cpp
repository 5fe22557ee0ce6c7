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
  // Checked before the file is made: once started, no page may truncate what the installer reads.
  const auto started = slot.with_lock([](DownloadState& state) { return state.installer_started; });
  if (!started) return std::unexpected(started.error());
  if (*started) return failure(update_already_started_error);
  auto path = create_download_file(folder, *name);
  if (!path) return std::unexpected(path.error());
  auto set = slot.with_lock([&](DownloadState& state) -> std::expected<void, std::string> {
    if (state.installer_started) return failure(update_already_started_error);
    state.path = *path;
    state.total = total.value_or(0);
    state.received = 0;
    return {};
  });
  if (!set) return std::unexpected(set.error());
  if (!*set) return std::unexpected(set->error());
  return *path;
}

std::expected<UpdateProgress, std::string> append_update_chunk(DownloadSlot& slot,
                                                               std::string_view data) {
  const auto bytes = decode_base64(data);
  if (!bytes) return failure(bad_base64_error);
  auto counts =
      slot.with_lock([&](DownloadState& state) -> std::expected<UpdateProgress, std::string> {
        if (state.installer_started) return failure(update_already_started_error);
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
    return {false, {"/S", "/UPDATE", "/R"}, false};
  }
  if (name.size() >= 9 && name.ends_with(".appimage")) return {false, {}, true};
  return {true, {path.native()}, false};
}

std::expected<InstallPlan, std::string> prepare_update_install(
    DownloadSlot& slot, std::optional<std::string_view> signature, std::string_view public_key) {
  auto copied = slot.with_lock([](DownloadState& state) { return state; });
  if (!copied) return std::unexpected(copied.error());
  if (copied->installer_started) return failure(update_already_started_error);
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
  const std::string file_name = download.path->filename().string();
  if (auto authentic = verify_package_signature(file.get(), file_name, signature, public_key);
      !authentic) {
    return failure(authentic.error());
  }
  // Out of the page's reach: a later begin of the same name makes a new file beside it.
  const fs::path verified = verified_package_path(*download.path);
  if (auto moved = rename_download_file(*download.path, verified, file.get()); !moved) {
    return std::unexpected(moved.error());
  }
  // The prefix of the verified name leaves the kind's suffix as it was.
  return InstallPlan{*download.path, verified, std::move(file), installer_launch(verified)};
}

std::expected<void, std::string> undo_update_install(const InstallPlan& plan) {
  return rename_download_file(plan.path, plan.download_path, plan.package.get());
}

void close_update_slot(DownloadSlot& slot) {
  // A broken slot answers "state poisoned" to every command already: closed all the same.
  (void)slot.with_lock([](DownloadState& state) { state.installer_started = true; });
}

}  // namespace orvak::app
