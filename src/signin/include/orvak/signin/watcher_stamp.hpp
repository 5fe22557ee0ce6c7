// The last sign-out stamp this process has taken into account, one value for the whole process.
// The start-up hand-off, forget-here and the watcher's pass write it, each by an atomic exchange.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvak::signin {

std::atomic<std::int64_t>& last_seen_signout_stamp();

}  // namespace orvak::signin
