// The device lock: the exclusive creation of "device.lock" in the sign-in directory serialises
// every change of the shared sign-in across threads and processes of all the maker's
// applications. Not re-entrant; a lock belongs to the thread that took it.
//
// Other applications of the maker follow the plain protocol (create with O_EXCL, write the
// process id and a line feed, count the file stale 20 s after its last modification, remove
// it to release). This side keeps to it and adds what makes it safe among its own processes:
// a stale file is taken over by exactly one taker, a holder keeps its file fresh while it
// works, and a release removes only the file that this lock created.
#pragma once

#include <time.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace orvak::signin {

// A lock file older than this (by its modification time) was left by a holder that died.
inline constexpr std::chrono::seconds lock_stale_after{20};
inline constexpr std::chrono::milliseconds lock_poll_interval{40};
// How often a holder renews its file's modification time; far inside the stale age, so a
// live holder is never judged stale, even on a machine that is slow to schedule it.
inline constexpr std::chrono::seconds lock_renew_interval{5};

class HeldLockFile;

class DeviceLock {
 public:
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();

  const std::filesystem::path& path() const { return path_; }
  bool held() const { return file_ != nullptr; }

  // Removes the lock file once, and only while it is still the file this lock created (a
  // successor's file stays); a failure is ignored. Safe to call again.
  friend void release_device_lock(DeviceLock& lock) noexcept;

 private:
  friend struct LockAccess;
  DeviceLock(std::filesystem::path path, std::unique_ptr<HeldLockFile> file);
  std::filesystem::path path_;
  std::unique_ptr<HeldLockFile> file_;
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
