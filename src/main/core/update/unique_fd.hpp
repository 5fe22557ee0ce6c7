// Owner of a file descriptor.
#pragma once

#include <unistd.h>

#include <utility>

namespace orvak::app {

class UpdateFd {
 public:
  UpdateFd() = default;
  explicit UpdateFd(int fd) : fd_(fd) {}
  UpdateFd(UpdateFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UpdateFd& operator=(UpdateFd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UpdateFd(const UpdateFd&) = delete;
  UpdateFd& operator=(const UpdateFd&) = delete;
  ~UpdateFd() { reset(); }

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace orvak::app
