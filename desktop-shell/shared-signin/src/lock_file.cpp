#include "lock_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "orvak/signin/lock.hpp"

namespace orvak::signin {

HeldLockFile::HeldLockFile(int fd) : fd_(fd) {
  try {
    renewer_ = std::thread([this] { renew_until_stopped(); });
  } catch (const std::system_error&) {
    // Without a thread the lock is still held; it only goes stale after 20 s of work, as the
    // plain protocol's locks do.
  }
}

HeldLockFile::~HeldLockFile() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
  if (renewer_.joinable()) renewer_.join();
  ::close(fd_);
}

bool HeldLockFile::is_at(const std::filesystem::path& path) const {
  struct stat ours {};
  struct stat named {};
  // lstat: a link put in the file's place is not the file.
  return ::fstat(fd_, &ours) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

void HeldLockFile::renew_until_stopped() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, lock_renew_interval, [this] { return stopped_; })) {
    // Through the descriptor: a file that was taken over meanwhile is no longer at the path,
    // and the successor's file is never touched.
    ::futimens(fd_, nullptr);
  }
}

}  // namespace orvak::signin
