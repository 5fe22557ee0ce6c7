// Starting a package that passed the install checks.
#pragma once

#include <sys/types.h>

#include <expected>
#include <string>

#include "update/update_steps.hpp"

namespace orvak::app {

// Starts the package as `plan` says, its output to the null device and not waited for. A
// package that runs itself is started from the descriptor that was checked, made executable
// through it first, so nothing put under its name since can run in its place; the opener gets
// the package's verified path.
std::expected<pid_t, std::string> start_installer(const InstallPlan& plan);

}  // namespace orvak::app
