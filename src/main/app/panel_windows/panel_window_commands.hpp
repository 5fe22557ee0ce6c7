// orvak_open_window (a further panel window in this process, one pool task) and
// orvak_open_app_window (a new process of the program, inline): both open only https addresses
// on the panel's own host.
#pragma once

#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::app {

void open_window_command(shell::App& app, shell::Call call);
void open_app_window_command(shell::App& app, shell::Call call);

}  // namespace orvak::app
