// orvak_gate_open and orvak_gate_show (one body) and orvak_app_ready.
#pragma once

#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::app {

inline constexpr std::string_view gate_refusal = "gate: not the application's own page";
inline constexpr std::string_view ready_refusal = "ready: not the application's own page";

// Shows the calling window when it holds the application's own page; answers null.
void gate_command(shell::App& app, shell::Call call);
// Answers null to the application's own page and does nothing else.
void app_ready_command(shell::App& app, shell::Call call);

}  // namespace orvak::app
