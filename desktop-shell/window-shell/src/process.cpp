#include "orvak/shell/process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>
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

// What a child runs: `file` as given (search_path false) or looked up on PATH, with `argv0`.
// `inherited_fd`, when not -1, stays open in the child.
struct Program {
  std::string file;
  std::string argv0;
  bool search_path = true;
  int inherited_fd = -1;
};

std::expected<pid_t, std::string> start(const Program& program,
                                        const std::vector<std::string>& args, ChildOutput output) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.argv0.c_str()));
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
  if (program.inherited_fd >= 0) {
    // A dup2 onto itself clears close-on-exec in the child only.
    const int rc =
        posix_spawn_file_actions_adddup2(actions.get(), program.inherited_fd, program.inherited_fd);
    if (rc != 0) return std::unexpected(os_error_text(rc));
  }
  pid_t pid = 0;
  const auto run = program.search_path ? posix_spawnp : posix_spawn;
  const int rc = run(&pid, program.file.c_str(), actions.get(), nullptr, argv.data(), environ);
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

// Collects the child whenever it ends, so no zombie is left behind.
void reap_in_background(pid_t pid) {
  try {
    std::thread([pid] { (void)wait_for(pid); }).detach();
  } catch (const std::system_error&) {
    // The child runs all the same: a start that worked is not answered as a failure.
  }
}

std::expected<pid_t, std::string> spawn_detached(const Program& program,
                                                 const std::vector<std::string>& args,
                                                 ChildOutput output) {
  auto pid = start(program, args, output);
  if (pid) reap_in_background(*pid);
  return pid;
}

}  // namespace

std::expected<pid_t, std::string> spawn(const std::string& program,
                                        const std::vector<std::string>& args, ChildOutput output) {
  return spawn_detached({program, program}, args, output);
}

std::expected<pid_t, std::string> spawn_file(int fd, const std::string& argv0,
                                             const std::vector<std::string>& args,
                                             ChildOutput output) {
  // The child's own view of its descriptors: the path names the open file, not a name on disk.
  return spawn_detached({"/proc/self/fd/" + std::to_string(fd), argv0, false, fd}, args, output);
}

std::expected<ExitStatus, std::string> run_and_wait(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    ChildOutput output) {
  auto pid = start({program, program}, args, output);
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
