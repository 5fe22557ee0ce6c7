// tts_available, tts_speak and tts_stop: speech through the desktop's `spd-say`. All three run
// inline on the event-loop thread; the probe and the stop run block it while they run.
#pragma once

#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::app {

inline constexpr std::string_view no_tts_backend_error = "no tts backend";

// Whether `which spd-say` finds the speech program, asked afresh at every call.
bool probe_speech_program();

// The first probe's answer, kept for the life of the process.
void tts_available_command(shell::App& app, shell::Call call);
// Stops what is being said and says the page's text; null, "no tts backend" or the system's
// error text when spd-say cannot be started.
void tts_speak_command(shell::App& app, shell::Call call);
// Stops what is being said; always null.
void tts_stop_command(shell::App& app, shell::Call call);

}  // namespace orvak::app
