#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvak::e2e {

struct ProcessOptions {
  // argv[0] is the program: a path, or a name looked up on PATH.
  std::vector<std::string> argv{};
  // Changes to the test's own environment: a value sets the variable, nullopt removes it.
  std::map<std::string, std::optional<std::string>> env{};
  // stdout and stderr go to <log_dir>/<name>.out and .err (a fresh scratch folder when empty).
  std::filesystem::path log_dir{};
  std::string name{};  // default: the file name of argv[0]
};

// A child process in its own process group. Destroying the handle stops the whole group (the
// webview's helper processes included) with SIGTERM, then SIGKILL.
class Process {
 public:
  static std::expected<Process, std::string> start(ProcessOptions options);

  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  pid_t pid() const { return pid_; }
  bool running();
  // The exit status once the process has ended within `timeout`: its exit code, or 128 + the
  // signal that ended it.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout);
  // SIGTERM to the group, SIGKILL after `grace`; answers the exit status.
  int stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

  std::string out() const;  // what it wrote on stdout so far
  std::string err() const;  // ... and on stderr
  const std::filesystem::path& out_path() const { return out_; }
  const std::filesystem::path& err_path() const { return err_; }
  // A few lines for a failure message: the command, its state and the end of its stderr.
  std::string describe();

 private:
  Process() = default;
  bool reap(bool block);

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string command_;
  std::filesystem::path out_, err_;
};

}  // namespace orvak::e2e
