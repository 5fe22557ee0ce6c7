#include "lock_takeover.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "orvak/signin/lock.hpp"

namespace orvak::signin {
namespace {

// Reads the file's metadata (following a link) into `st`; true when it is stale now.
bool judged_stale(const std::filesystem::path& path, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) return false;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return lock_file_is_stale(st.st_mtim, now);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One taker of this program at a time: an flock on the sign-in directory, which the kernel
// drops when its holder dies, so it can never be left behind as a lock file can. Where the
// file system has no flock the takeover goes on without it.
class TakeoverTurn {
 public:
  explicit TakeoverTurn(const std::filesystem::path& dir)
      : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) taken_ = errno != EWOULDBLOCK;
  }
  ~TakeoverTurn() {
    if (fd_ >= 0) ::close(fd_);  // also ends the flock
  }
  TakeoverTurn(const TakeoverTurn&) = delete;
  TakeoverTurn& operator=(const TakeoverTurn&) = delete;
  // False while another taker has its turn.
  bool taken() const { return taken_; }

 private:
  int fd_;
  bool taken_ = true;
};

// A name beside the lock file that no other taker uses.
std::filesystem::path aside_path(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::string name = path.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(counter.fetch_add(1));
  name += ".stale";
  return path.parent_path() / name;
}

// Puts a file that was moved aside by mistake back, unless a newcomer has created the lock
// file meanwhile (link never replaces a file).
void put_back(const std::filesystem::path& aside, const std::filesystem::path& path) {
  if (::link(aside.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    ::rename(aside.c_str(), path.c_str());  // a file system without hard links
    return;
  }
  ::unlink(aside.c_str());
}

}  // namespace

bool take_over_stale_lock(const std::filesystem::path& dir, const std::filesystem::path& path) {
  struct stat judged {};
  if (!judged_stale(path, judged)) return false;
  const TakeoverTurn turn(dir);
  if (!turn.taken()) return false;
  // Judged again in this turn: the taker before may have replaced the file.
  if (!judged_stale(path, judged)) return false;
  // The rename moves exactly the file that is at the path now; what was moved is checked
  // before anything is removed.
  const auto aside = aside_path(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) return false;
  struct stat moved {};
  if (judged_stale(aside, moved) && same_file(moved, judged)) {
    ::unlink(aside.c_str());
    return true;
  }
  put_back(aside, path);
  return false;
}

}  // namespace orvak::signin
