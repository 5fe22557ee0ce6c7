#pragma once

#include <atomic>
#include <thread>

namespace orvak::shell::detail {

// The thread that runs the main loop; set by Builder::run.
inline std::atomic<std::thread::id> main_thread_id{};

}  // namespace orvak::shell::detail
