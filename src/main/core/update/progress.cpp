#include "update/progress.hpp"

#include <algorithm>
#include <cmath>

namespace orvak::app {

std::int32_t progress_percent(std::uint64_t received, std::uint64_t total) {
  if (total == 0) return -1;
  const double percent = static_cast<double>(received) / static_cast<double>(total) * 100.0;
  return static_cast<std::int32_t>(std::min(std::round(percent), 100.0));
}

UpdateProgress make_update_progress(std::uint64_t received, std::uint64_t total) {
  return {received, total, progress_percent(received, total)};
}

std::string update_progress_json(const UpdateProgress& progress) {
  return "{\"received\":" + std::to_string(progress.received) +
         ",\"total\":" + std::to_string(progress.total) +
         ",\"percent\":" + std::to_string(progress.percent) + "}";
}

}  // namespace orvak::app
