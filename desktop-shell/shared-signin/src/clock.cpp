#include <chrono>

#include "orvak/signin/directory.hpp"

namespace orvak::signin {

std::int64_t now_unix_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  // Truncates the sub-millisecond rest, as the stamp and the record expect.
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
}

}  // namespace orvak::signin
