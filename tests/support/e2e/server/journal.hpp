#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

namespace orvak::e2e::server {

// A JSON-lines file that several request threads append to. Each line is flushed at once so a
// test polling the file never sees half a record.
class Journal {
 public:
  explicit Journal(const std::filesystem::path& file);
  // Stamps the entry with a sequence number and the wall-clock time, then appends it.
  void append(nlohmann::json entry);

 private:
  std::mutex mutex_;
  std::ofstream out_;
  long long next_seq_ = 1;
};

}  // namespace orvak::e2e::server
