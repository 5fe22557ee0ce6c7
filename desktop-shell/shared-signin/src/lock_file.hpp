// The lock file that this process created, from its exclusive creation until its release: the
// descriptor stays open, so the file can be told apart from a successor's of the same name and
// be kept fresh without ever touching another holder's file.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace orvak::signin {

class HeldLockFile {
 public:
  // Takes over `fd`, the descriptor of the file just created, and renews the file's
  // modification time every lock_renew_interval until it is destroyed.
  explicit HeldLockFile(int fd);
  ~HeldLockFile();
  HeldLockFile(const HeldLockFile&) = delete;
  HeldLockFile& operator=(const HeldLockFile&) = delete;

  // Whether `path` names this very file (same device and inode), not a successor's.
  bool is_at(const std::filesystem::path& path) const;

 private:
  void renew_until_stopped();

  const int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  std::thread renewer_;
};

}  // namespace orvak::signin
