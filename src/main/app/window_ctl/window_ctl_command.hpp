// orvak_window_ctl: a page sizes, closes, fronts, frames, maximizes or fullscreens its own
// window. Runs as one task of the worker pool.
#pragma once

#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::app {

void window_ctl_command(shell::App& app, shell::Call call);

}  // namespace orvak::app
