// The command-line sign-in modes: "--orvak-signin-state" prints whether a shared record
// exists, "--orvak-signout" signs the shared sign-in out everywhere. The program entry hands
// them all its arguments before anything else happens.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace orvak::signin {

enum class CliMode { none, state, signout };

// Which mode the arguments (the program's name first) ask for. A switch counts only as a
// whole argument, at any position; the state mode wins over the sign-out.
CliMode choose_signin_cli_mode(std::span<const std::string> args);

// Runs the mode that the arguments ask for and answers its exit code (0, or 2 for a failed
// sign-out) after flushing standard output; nullopt when no switch is there. The caller ends
// the process with the code.
std::optional<int> run_signin_cli_mode(std::span<const std::string> args);

}  // namespace orvak::signin
