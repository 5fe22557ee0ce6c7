#include "orvak/shell/process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <thread>

#include "orvak/shell/errors.hpp"

extern char** environ;

namespace orvak::shell {

namespace {

class SpawnActions {
 public:
  SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }
  bool ok() const { return ok_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

std::expected<pid_t, std::string> start(const std::string& program,
                                        const std::vector<std::string>& args, ChildOutput output) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  SpawnActions actions;
  if (!actions.ok()) return std::unexpected(os_error_text(ENOMEM));
  if (output == ChildOutput::null) {
    int rc =
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
    if (rc != 0) return std::unexpected(os_error_text(rc));
  }
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (rc != 0) return std::unexpected(os_error_text(rc));
  return pid;
}

ExitStatus status_of(int status) {
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
  if (WIFSIGNALED(status)) return {false, WTERMSIG(status)};
  return {false, 0};
}

std::expected<ExitStatus, std::string> wait_for(pid_t pid) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return status_of(status);
    if (errno != EINTR) return std::unexpected(os_error_text(errno));
  }
}

}  // namespace

std::expected<pid_t, std::string> spawn(const std::string& program,
                                        const std::vector<std::string>& args, ChildOutput output) {
  auto pid = start(program, args, output);
  if (!pid) return pid;
  // Collects the child whenever it ends, so no zombie is left behind.
  std::thread([p = *pid] { (void)wait_for(p); }).detach();
  return pid;
}

std::expected<ExitStatus, std::string> run_and_wait(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    ChildOutput output) {
  auto pid = start(program, args, output);
  if (!pid) return std::unexpected(pid.error());
  return wait_for(*pid);
}

std::expected<std::string, std::string> current_executable() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n < 0) return std::unexpected(os_error_text(errno));
  if (static_cast<std::size_t>(n) >= sizeof buffer)
    return std::unexpected(os_error_text(ENAMETOOLONG));
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace orvak::shell
