// The commands the dispatcher answers. Adding a command is one row here (name, route, body) and
// its body's header in the includes; the name is matched exactly, by length and then byte for
// byte. Names must be unique (checked when this file compiles).
#include "orvak/app/dispatcher.hpp"
#include "orvak/app/gate_commands.hpp"
#include "panel_windows/panel_window_commands.hpp"
#include "signin/signin_commands.hpp"
#include "speech/speech_commands.hpp"
#include "update/update_commands.hpp"
#include "window_ctl/window_ctl_command.hpp"

namespace orvak::app {

namespace {

constexpr CommandRow rows[] = {
    // speech and window commands
    {"tts_stop", Route::inline_body, &tts_stop_command},
    {"tts_speak", Route::inline_body, &tts_speak_command},
    {"tts_available", Route::inline_body, &tts_available_command},
    {"orvak_window_ctl", Route::async_task, &window_ctl_command},
    {"orvak_open_window", Route::async_task, &open_window_command},
    {"orvak_open_app_window", Route::inline_body, &open_app_window_command},
    // gate and app-ready
    {"orvak_gate_open", Route::inline_body, &gate_command},
    {"orvak_gate_show", Route::inline_body, &gate_command},
    {"orvak_app_ready", Route::inline_body, &app_ready_command},
    // update commands
    {"orvak_update_begin", Route::inline_body, &update_begin_command},
    {"orvak_update_chunk", Route::inline_body, &update_chunk_command},
    {"orvak_update_install", Route::inline_body, &update_install_command},
    // sign-in commands
    {"orvak_signin_mint", Route::async_task, &signin_mint_command},
    {"orvak_signin_share", Route::async_task, &signin_share_command},
    {"orvak_signin_state", Route::synchronous, &signin_state_command},
    {"orvak_signin_forget", Route::async_task, &signin_forget_command},
    {"orvak_signin_forget_here", Route::async_task, &signin_forget_here_command},
};
static_assert(names_are_unique(std::span<const CommandRow>(rows)));

}  // namespace

std::span<const CommandRow> command_table() {
  return rows;
}

}  // namespace orvak::app
