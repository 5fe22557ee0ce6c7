// The dispatcher's side of the five sign-in commands: it reads each command's argument and
// hands the calling window, the own-page check and the reply to the sign-in module, which does
// the work and answers when it ends.
#pragma once

#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::app {

void signin_mint_command(shell::App& app, shell::Call call);
void signin_share_command(shell::App& app, shell::Call call);
void signin_forget_command(shell::App& app, shell::Call call);
void signin_forget_here_command(shell::App& app, shell::Call call);
void signin_state_command(shell::App& app, shell::Call call);

}  // namespace orvak::app
