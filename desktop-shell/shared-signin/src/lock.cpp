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

#include "lock_file.hpp"
#include "lock_takeover.hpp"
#include "orvak/signin/directory.hpp"

namespace orvak::signin {

struct LockAccess {
  static DeviceLock make(std::filesystem::path path, int fd) {
    return DeviceLock(std::move(path), std::make_unique<HeldLockFile>(fd));
  }
};

namespace {

LockError failed(std::string message) {
  return {LockError::Kind::failed, std::move(message)};
}

std::string os_error_text(int error) {
  return std::system_category().message(error);
}

struct Attempt {
  enum class Kind { created, exists, failed };
  Kind kind;
  int fd_or_error;
};

// One exclusive creation; O_EXCL also refuses a link of that name, dangling or not. The
// descriptor of a created file stays open for as long as the lock is held.
Attempt try_create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    return {error == EEXIST ? Attempt::Kind::exists : Attempt::Kind::failed, error};
  }
  // Nobody reads the holder's id; a failed write leaves the lock held all the same.
  const std::string content = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, content.data(), content.size());
  return {Attempt::Kind::created, fd};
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

DeviceLock::DeviceLock(std::filesystem::path path, std::unique_ptr<HeldLockFile> file)
    : path_(std::move(path)), file_(std::move(file)) {}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)), file_(std::move(other.file_)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    release_device_lock(*this);
    path_ = std::move(other.path_);
    file_ = std::move(other.file_);
  }
  return *this;
}

DeviceLock::~DeviceLock() {
  release_device_lock(*this);
}

void release_device_lock(DeviceLock& lock) noexcept {
  if (!lock.file_) return;
  // A holder that was frozen past the stale age may have lost its file to a successor; the
  // successor's file stays.
  if (lock.file_->is_at(lock.path_)) ::unlink(lock.path_.c_str());
  lock.file_.reset();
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
    const Attempt attempt = try_create(path);
    switch (attempt.kind) {
      case Attempt::Kind::created:
        return LockAccess::make(path, attempt.fd_or_error);
      case Attempt::Kind::failed:
        return std::unexpected(failed(os_error_text(attempt.fd_or_error)));
      case Attempt::Kind::exists:
        break;
    }
    if (take_over_stale_lock(dir, path)) continue;  // the one retry without a sleep
    if (std::chrono::steady_clock::now() - start >= wait) {
      return std::unexpected(LockError{LockError::Kind::timed_out, {}});
    }
    std::this_thread::sleep_for(lock_poll_interval);
  }
}

}  // namespace orvak::signin
