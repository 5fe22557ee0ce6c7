#include "orvak/signin/lock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "orvak/signin/directory.hpp"

namespace orvak::signin {

struct LockAccess {
  static DeviceLock make(std::filesystem::path path) { return DeviceLock(std::move(path)); }
};

namespace {

LockError failed(std::string message) {
  return {LockError::Kind::failed, std::move(message)};
}

std::string os_error_text(int error) {
  return std::system_category().message(error);
}

enum class Attempt { created, exists, failed };

// One exclusive creation; O_EXCL also refuses a link of that name, dangling or not.
Attempt try_create(const std::filesystem::path& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return error == EEXIST ? Attempt::exists : Attempt::failed;
  }
  // Nobody reads the holder's id; a failed write leaves the lock held all the same.
  const std::string content = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, content.data(), content.size());
  ::close(fd);
  return Attempt::created;
}

// Removes a lock file that its holder evidently left behind; true when it is gone now.
bool remove_if_stale(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return lock_file_is_stale(st.st_mtim, now) && ::unlink(path.c_str()) == 0;
}

}  // namespace

bool lock_file_is_stale(const struct timespec& mtime, const struct timespec& now) {
  // Stale when now - mtime > 20 s, with nanoseconds; exactly 20 s is still live, and a
  // modification time in the future never is stale.
  if (mtime.tv_sec > now.tv_sec) return false;
  const auto limit = static_cast<unsigned long long>(lock_stale_after.count());
  const unsigned long long seconds =
      static_cast<unsigned long long>(now.tv_sec) - static_cast<unsigned long long>(mtime.tv_sec);
  if (seconds != limit) return seconds > limit;
  return now.tv_nsec > mtime.tv_nsec;
}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)), held_(std::exchange(other.held_, false)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    release_device_lock(*this);
    path_ = std::move(other.path_);
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

void release_device_lock(DeviceLock& lock) noexcept {
  if (!lock.held_) return;
  ::unlink(lock.path_.c_str());
  lock.held_ = false;
}

std::expected<DeviceLock, LockError> acquire_device_lock(const std::filesystem::path& dir,
                                                         std::chrono::nanoseconds wait) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return std::unexpected(failed(ec.message()));
  // A directory made beforehand by someone else (say in a shared /tmp) is not used.
  if (!owned_by_current_user(dir)) {
    return std::unexpected(failed("the sign-in directory belongs to another user"));
  }
  ::chmod(dir.c_str(), 0700);  // a file system without permission bits is fine too

  const auto start = std::chrono::steady_clock::now();
  const auto path = dir / lock_file_name;
  for (;;) {
    int error = 0;
    switch (try_create(path, error)) {
      case Attempt::created:
        return LockAccess::make(path);
      case Attempt::failed:
        return std::unexpected(failed(os_error_text(error)));
      case Attempt::exists:
        break;
    }
    if (remove_if_stale(path)) continue;  // the one retry without a sleep
    if (std::chrono::steady_clock::now() - start >= wait) {
      return std::unexpected(LockError{LockError::Kind::timed_out, {}});
    }
    std::this_thread::sleep_for(lock_poll_interval);
  }
}

}  // namespace orvak::signin
