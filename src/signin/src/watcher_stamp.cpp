#include "orvak/signin/watcher_stamp.hpp"

namespace orvak::signin {

std::atomic<std::int64_t>& last_seen_signout_stamp() {
  static std::atomic<std::int64_t> stamp{0};
  return stamp;
}

}  // namespace orvak::signin
