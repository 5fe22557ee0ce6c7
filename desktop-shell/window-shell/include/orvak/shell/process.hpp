// Child processes. Failures of the operating system come back as "<strerror> (os error N)".
#pragma once

#include <sys/types.h>

#include <expected>
#include <string>
#include <vector>

namespace orvak::shell {

// Where a child's standard output and standard error go; standard input is always inherited.
enum class ChildOutput { inherit, null };

struct ExitStatus {
  bool exited = false;  // ended normally (false: killed by a signal)
  int code = 0;         // the exit status when exited, the signal number otherwise
  bool success() const { return exited && code == 0; }
};

// Starts `program` (looked up on PATH when it has no "/") with `args` (not counting argv[0],
// which is `program`). The child is not waited for: a background reaper collects it, so no
// zombie is left. Where no reaper thread can be made, the child still counts as started (it
// is running); it stays a zombie after it ends, until this program does.
std::expected<pid_t, std::string> spawn(const std::string& program,
                                        const std::vector<std::string>& args,
                                        ChildOutput output = ChildOutput::inherit);

// Starts the program file open at `fd` (for reading is enough): that very file, whatever its
// path names by now, so a file swapped in under the name since it was opened cannot run in its
// place. `argv0` is the child's argv[0]. The descriptor stays open in the child, where a
// script's interpreter reads the script through it. Not waited for, like spawn.
std::expected<pid_t, std::string> spawn_file(int fd, const std::string& argv0,
                                             const std::vector<std::string>& args,
                                             ChildOutput output = ChildOutput::inherit);

// Starts `program` and waits for it to end.
std::expected<ExitStatus, std::string> run_and_wait(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    ChildOutput output = ChildOutput::inherit);

// The path of the running program's executable file.
std::expected<std::string, std::string> current_executable();

}  // namespace orvak::shell
