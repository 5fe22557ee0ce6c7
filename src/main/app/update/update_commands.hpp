// orvak_update_begin, orvak_update_chunk and orvak_update_install: a page hands over an
// installer package in base64 chunks, the shell writes it to the download folder, reports
// progress on "orvak://update-progress", checks and starts the package, then exits.
#pragma once

#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"
#include "update/progress.hpp"

namespace orvak::app {

// Answers the download file's path.
void update_begin_command(shell::App& app, shell::Call call);
// Answers the number of bytes received so far, after emitting the progress.
void update_chunk_command(shell::App& app, shell::Call call);
// Answers the package's path once the installer has started; the application exits 900 ms later,
// and no update command is taken until then.
void update_install_command(shell::App& app, shell::Call call);

// Sends the progress to every page that listens on "orvak://update-progress".
shell::Result emit_update_progress(const shell::App& app, const UpdateProgress& progress);

// The body of the thread that ends the application after an installer has started.
void exit_after_installer_start(shell::App app);

}  // namespace orvak::app
