/*
 * Answers the page's speech calls by running external programs: `which` to look for the speech
 * program, then the speech program itself. Speaking and stopping probe afresh, while the
 * availability answer comes from a cache, so the two can differ if the program is installed or
 * removed while the process runs.
 */
#include "speech/speech_commands.hpp"

#include <string>
#include <vector>

#include "orvak/app/call_arguments.hpp"
#include "orvak/shell/process.hpp"
#include "speech/speak_run.hpp"

namespace orvak::app {

namespace {

const std::string speech_program{speech::speech_program};

// Touched only on the event-loop thread, where the dispatcher runs these commands.
struct AvailabilityCache {
  // Tells "not asked yet" from "asked, and not found", so a negative answer is cached too.
  bool probed = false;
  bool available = false;
};
AvailabilityCache availability_cache;

// Silences whatever an earlier speak run still says; its outcome does not matter.
void stop_run() {
  (void)shell::run_and_wait(speech_program, {"-C"}, shell::ChildOutput::inherit);
}

}  // namespace

// False also when `which` itself cannot be run, not only when it finds nothing.
bool probe_speech_program() {
  const auto status = shell::run_and_wait("which", {speech_program}, shell::ChildOutput::null);
  return status && status->success();
}

void tts_available_command(shell::App&, shell::Call call) {
  if (!availability_cache.probed) {
    availability_cache.available = probe_speech_program();
    availability_cache.probed = true;
  }
  call.reply.ok(availability_cache.available);
}

void tts_stop_command(shell::App&, shell::Call call) {
  if (probe_speech_program()) stop_run();
  call.reply.ok(nullptr);
}

void tts_speak_command(shell::App&, shell::Call call) {
  const auto args = arguments_of(call);
  const auto text = args.required_text("text");
  if (!text) return call.reply.err(text.error());
  const auto lang = args.optional_text("lang");
  if (!lang) return call.reply.err(lang.error());
  const auto rate = args.optional_f32("rate");
  if (!rate) return call.reply.err(rate.error());

  // Probed after the arguments are read, so a malformed call gets its argument error even on a
  // system without the program.
  if (!probe_speech_program()) return call.reply.err(std::string(no_tts_backend_error));
  const auto language = *lang ? std::optional<std::string_view>(**lang) : std::nullopt;
  const auto speak = speech::speak_arguments(*text, language, *rate);
  // With nothing to run, the call succeeds and leaves earlier speech going.
  if (!speak) return call.reply.ok(nullptr);

  // The stop has ended before the new run starts; the other way round it could silence the new
  // text. The new run is only spawned, so the reply does not wait for the speech to end.
  stop_run();
  const auto child = shell::spawn(speech_program, *speak, shell::ChildOutput::null);
  if (!child) return call.reply.err(child.error());
  call.reply.ok(nullptr);
}

}  // namespace orvak::app
