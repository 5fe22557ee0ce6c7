// The one update download under way, shared by the three update commands.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvak::app {

inline constexpr std::string_view state_poisoned_error = "state poisoned";

struct DownloadState {
  std::optional<std::filesystem::path> path;  // absent until the first successful begin
  std::uint64_t total = 0;                    // 0 when the page announced none
  std::uint64_t received = 0;                 // bytes appended since the last begin
  // A package was started or handed to the opener: the slot stays closed until the program
  // exits, so nothing can change the file before the installer has read it.
  bool installer_started = false;
};

// The state behind a mutex with a broken mark: a holder that ends by an exception leaves the
// state in an unknown shape, so from then on every access answers "state poisoned".
class DownloadSlot {
 public:
  // Runs `work` with the state under the lock and answers its result, or "state poisoned" when
  // the mark is set or `work` throws (which sets it).
  template <class Work>
  auto with_lock(Work&& work)
      -> std::expected<std::invoke_result_t<Work, DownloadState&>, std::string> {
    using Result = std::invoke_result_t<Work, DownloadState&>;
    std::lock_guard lock(mutex_);
    if (poisoned_) return std::unexpected(std::string(state_poisoned_error));
    try {
      if constexpr (std::is_void_v<Result>) {
        work(state_);
        return {};
      } else {
        return work(state_);
      }
    } catch (...) {
      poisoned_ = true;
      return std::unexpected(std::string(state_poisoned_error));
    }
  }

  bool poisoned() const {
    std::lock_guard lock(mutex_);
    return poisoned_;
  }

 private:
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  DownloadState state_;
};

}  // namespace orvak::app
