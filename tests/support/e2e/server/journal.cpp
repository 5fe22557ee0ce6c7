#include "journal.hpp"

#include <chrono>

namespace orvak::e2e::server {

Journal::Journal(const std::filesystem::path& file) : out_(file, std::ios::app) {}

void Journal::append(nlohmann::json entry) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::lock_guard lock(mutex_);
  entry["seq"] = next_seq_++;
  entry["time_ms"] = std::chrono::duration<double, std::milli>(now).count();
  // Bodies are whatever a client sent; invalid UTF-8 must not stop the record being written.
  out_ << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace orvak::e2e::server
