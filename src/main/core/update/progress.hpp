// The payload of the update progress event.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvak::app {

inline constexpr std::string_view update_progress_channel = "orvak://update-progress";

struct UpdateProgress {
  std::uint64_t received = 0;
  std::uint64_t total = 0;   // 0 when the page announced none
  std::int32_t percent = 0;  // 0 to 100, or -1 without a total
};

// Whole percent of `total`, halves away from zero, at most 100; -1 when total is 0.
std::int32_t progress_percent(std::uint64_t received, std::uint64_t total);

UpdateProgress make_update_progress(std::uint64_t received, std::uint64_t total);

// {"received":R,"total":T,"percent":P}: pages may rely on this key order.
std::string update_progress_json(const UpdateProgress& progress);

}  // namespace orvak::app
