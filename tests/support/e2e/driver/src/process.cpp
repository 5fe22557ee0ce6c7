/*
 * Starts a child with posix_spawn, its output sent to two files, and later collects its exit
 * status and ends its process group. start prepares the environment and arguments, finds the
 * program and hands back the Process that owns the child. reap alone calls waitpid; running,
 * wait_exit and stop go through it and share the status_ it stores. The output files are read
 * afresh at each call, so out, err and describe work during the run and after it.
 */
#include "orvak/e2e/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/wait.hpp"

extern char** environ;

namespace orvak::e2e {
namespace {

// Returns "NAME=value" strings from a map, so a changed variable replaces the inherited one
// instead of appearing twice.
std::vector<std::string> merged_environment(const ProcessOptions& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    auto eq = entry.find('=');
    if (eq != std::string_view::npos) env[std::string(entry.substr(0, eq))] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : options.env) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// A file that cannot be opened reads as an empty string.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A name with a slash is returned unchecked, so a wrong path shows up later as a posix_spawn
// error. A PATH that env removes counts as empty, which leaves just the current directory to
// search.
std::optional<std::string> resolve(const std::string& name,
                                   const std::map<std::string, std::optional<std::string>>& env) {
  if (name.find('/') != std::string::npos) return name;
  std::string path;
  if (auto it = env.find("PATH"); it != env.end()) {
    path = it->second.value_or("");
  } else if (const char* own = std::getenv("PATH")) {
    path = own;
  }
  // The <= lets an empty last entry count as the current directory: for "/bin:" (size 5) the
  // second round has start 5 and an empty dir, and then start 6 ends the loop.
  for (std::size_t start = 0; start <= path.size();) {
    auto end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    auto candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

// posix_spawn's C resources, released on every path out.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::expected<Process, std::string> Process::start(ProcessOptions options) {
  if (options.argv.empty()) return std::unexpected("no program given");
  if (options.name.empty()) options.name = std::filesystem::path(options.argv[0]).filename();
  // Needs the name settled above, since it labels the scratch folder.
  if (options.log_dir.empty()) options.log_dir = scratch_dir(options.name);
  std::filesystem::create_directories(options.log_dir);

  Process p;
  p.out_ = options.log_dir / (options.name + ".out");
  p.err_ = options.log_dir / (options.name + ".err");
  for (const auto& a : options.argv) p.command_ += (p.command_.empty() ? "" : " ") + a;

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  // O_TRUNC means that a second start with the same log_dir and name wipes the first one's output.
  posix_spawn_file_actions_addopen(&setup.actions, 1, p.out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&setup.actions, 2, p.err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Its own process group, so stopping it reaches the helper processes it started.
  posix_spawnattr_setpgroup(&setup.attr, 0);
  // The child would otherwise inherit the calling thread's signal mask; with SIGTERM blocked
  // there, stop would use up its whole grace period.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

  auto env = merged_environment(options);
  std::vector<char*> envp, argv;
  // envp and argv point into the strings of env and options.argv, which must stay unchanged until
  // posix_spawn returns.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : options.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The program is looked up on the child's PATH, so a test can put stand-ins in front of real
  // programs; the test's own environment is never changed (other threads may be reading it).
  auto program = resolve(options.argv[0], options.env);
  if (!program) return std::unexpected("cannot start " + options.argv[0] + ": not found on PATH");
  int rc =
      posix_spawn(&p.pid_, program->c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
  // posix_spawn returns the error number itself, so rc is used here and not errno.
  if (rc != 0) return std::unexpected("cannot start " + options.argv[0] + ": " + std::strerror(rc));
  return p;
}

Process::Process(Process&& other) noexcept {
  *this = std::move(other);
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // Stops a child still running under this handle before its pid is overwritten; afterwards
    // nothing could reach it.
    if (pid_ > 0 && !status_) stop();
    // With -1 left behind, the moved-from handle's destructor does not stop the child that now
    // belongs here.
    pid_ = std::exchange(other.pid_, -1);
    status_ = std::exchange(other.status_, std::nullopt);
    command_ = std::move(other.command_);
    out_ = std::move(other.out_);
    err_ = std::move(other.err_);
  }
  return *this;
}

Process::~Process() {
  if (pid_ > 0) stop();
}

// True means there is nothing left to wait for. The kernel gives out an exit status once, so
// status_ keeps it and later calls return early.
bool Process::reap(bool block) {
  if (status_ || pid_ <= 0) return true;
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r == pid_) {
    // Exit code 3 gives 3; death by SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }
  if (r < 0 && errno == ECHILD) {
    // There is no such child left to collect, so its real status is unknown and -1 takes its
    // place.
    status_ = -1;
    return true;
  }
  return false;
}

bool Process::running() {
  return !reap(false);
}

std::optional<int> Process::wait_exit(std::chrono::milliseconds timeout) {
  // The result can be dropped because status_ tells the same: it is still empty after a timeout.
  wait_until([&] { return reap(false); }, timeout, 10ms);
  return status_;
}

int Process::stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return -1;
  if (!reap(false)) {
    ::kill(-pid_, SIGTERM);
    // Tests whether a status is present, not its value, so exit code 0 counts as ended.
    if (!wait_exit(grace)) {
      ::kill(-pid_, SIGKILL);
      reap(true);
    }
  }
  // Whatever else is left of the group (a helper that ignored SIGTERM) goes too.
  ::kill(-pid_, SIGKILL);
  return *status_;
}

std::string Process::out() const {
  return slurp(out_);
}
std::string Process::err() const {
  return slurp(err_);
}

std::string Process::describe() {
  // running() has to come first, because its reap fills the status_ read here.
  std::string state = running() ? "running" : "exited with status " + std::to_string(*status_);
  std::string e = err();
  // Keeps the last 4000 bytes: of 5000, the first 1000 give way to "...".
  if (e.size() > 4000) e = "..." + e.substr(e.size() - 4000);
  return "`" + command_ + "` (pid " + std::to_string(pid_) + ", " + state + ")\n--- stderr (" +
         err_.string() + ") ---\n" + e;
}

}  // namespace orvak::e2e
