// The device lock: the exclusive creation of "device.lock" in the sign-in directory serialises
// every change of the shared sign-in across threads and processes of all the maker's
// applications. Not re-entrant; a lock belongs to the thread that took it.
#pragma once

#include <time.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

namespace orvak::signin {

// A lock file older than this (by its modification time) was left by a holder that died.
inline constexpr std::chrono::seconds lock_stale_after{20};
inline constexpr std::chrono::milliseconds lock_poll_interval{40};

class DeviceLock {
 public:
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock() { release_device_lock(*this); }

  const std::filesystem::path& path() const { return path_; }
  bool held() const { return held_; }

  // Removes the lock file once (by name; a failure is ignored). Safe to call again.
  friend void release_device_lock(DeviceLock& lock) noexcept;

 private:
  friend struct LockAccess;
  explicit DeviceLock(std::filesystem::path path) : path_(std::move(path)), held_(true) {}
  std::filesystem::path path_;
  bool held_ = false;
};

struct LockError {
  enum class Kind { timed_out, failed };
  Kind kind;
  // The operating system's description for `failed`; for callers' tests, never shown.
  std::string message;
};

// Takes the lock in `dir`, creating the directory when missing, waiting up to `wait` while
// someone else holds it.
std::expected<DeviceLock, LockError> acquire_device_lock(const std::filesystem::path& dir,
                                                         std::chrono::nanoseconds wait);

// Whether a lock file last modified at `mtime` is stale at wall-clock time `now`.
bool lock_file_is_stale(const struct timespec& mtime, const struct timespec& now);

}  // namespace orvak::signin
