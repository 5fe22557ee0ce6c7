// Taking over a lock file that its holder left behind.
#pragma once

#include <filesystem>

namespace orvak::signin {

// Removes `path` ("device.lock" in `dir`) when it is stale, such that of several takers that
// judged the same file stale exactly one removes it, and none removes a fresh file that has
// replaced it. True when the stale file is gone and the caller should try to create at once.
bool take_over_stale_lock(const std::filesystem::path& dir, const std::filesystem::path& path);

}  // namespace orvak::signin
