#pragma once

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orvak::e2e {

struct StandIn {
  std::string name{};  // the command name the program runs, e.g. "xdg-open", "spd-say"
  int exit_code = 0;
  std::string output{};                // what it prints on stdout (e.g. a path, for `which`)
  std::chrono::milliseconds delay{0};  // how long it runs before it exits
};

// A folder of stand-in programs for PATH. Each records every call, its arguments exactly as the
// program passed them, in <dir>/<name>.calls.jsonl.
class StandIns {
 public:
  StandIns();  // in a fresh scratch folder
  explicit StandIns(std::filesystem::path dir);

  void add(const StandIn& stand_in);
  // The argument lists of every call so far, oldest first (argv[0] not included).
  std::vector<std::vector<std::string>> calls(const std::string& name) const;
  // The same with "time_ms" (wall clock) and "pid" of each call.
  std::vector<nlohmann::json> call_entries(const std::string& name) const;

  // A PATH value with the stand-ins first: "<dir>:<the test's PATH>", or "<dir>" alone when
  // `keep_system` is false (so a program that is really installed cannot be found).
  std::string path(bool keep_system = true) const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace orvak::e2e
