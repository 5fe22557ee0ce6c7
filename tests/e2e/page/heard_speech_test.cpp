// Speech that is heard: the real spd-say, speech dispatcher and espeak-ng voice behind the speech
// commands, playing into a PulseAudio null sink of the test's own, whose monitor is recorded and
// measured with sox.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvak/e2e/sound.hpp"
#include "page_session.hpp"

namespace orvak::e2e {
namespace {

// Sound comes out of the null sink as soon as the voice speaks; a loaded machine may take long to
// start the speech dispatcher and its voice module the first time.
constexpr auto first_sound_wait = 90s;

bool installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class HeardSpeech : public PageSession {
 protected:
  void SetUp() override {
    PageSession::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* program : {"spd-say", "pulseaudio", "pactl", "pacat", "parec", "sox"}) {
      if (!installed(program))
        GTEST_SKIP() << program << " is not installed (scripts/install-deps)";
    }
    if (!std::filesystem::exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")) {
      GTEST_SKIP() << "speech-dispatcher-espeak-ng is not installed (scripts/install-deps)";
    }
    auto sink = SoundSink::start();
    if (!sink) GTEST_SKIP() << "PulseAudio cannot start here:\n" << sink.error();
    sink_.emplace(std::move(*sink));
    // The real programs on PATH; spd-say starts the speech dispatcher, which inherits the sink.
    const char* system_path = std::getenv("PATH");
    start_program(driver_address(), system_path ? system_path : "/usr/bin:/bin",
                  sink_->client_environment());
    ASSERT_TRUE(wait_loaded("main")) << context();
  }

  // Measures `recording` once `done` holds for a measure, polling until `timeout`.
  template <class Done>
  SoundMeasure wait_for_sound(const Recording& recording, Done&& done,
                              std::chrono::milliseconds timeout) {
    SoundMeasure last;
    std::string error;
    wait_until(
        [&] {
          auto m = recording.measure();
          if (!m) {
            error = m.error();
            return true;
          }
          last = *m;
          return done(last);
        },
        timeout, 250ms);
    EXPECT_EQ(error, "");
    return last;
  }

  // A recording holds some silence before anything is asked to speak.
  static bool recording_runs(const Recording& recording) {
    return wait_until([&] { return recording.seconds() >= 0.5; }, 30s);
  }

  std::string sound_context() { return context() + "\n" + sink_->describe(); }

  std::optional<SoundSink> sink_;
};

std::string long_text() {
  std::string text;
  while (text.size() < 380) text += "Every word of this long text would take its time to be said. ";
  return text;
}

TEST_F(HeardSpeech, ThePanelIsHeardAndStopCutsALongTextShort) {
  // A sentence as the panel asks for it: a ping, answered once native speech is there, then a
  // speak message to its own window, which the desktop bridge turns into tts_speak.
  const std::string sentence = "The dictionary reads this sentence aloud.";
  auto recording = sink_->record("sentence");
  ASSERT_TRUE(recording) << recording.error();
  ASSERT_TRUE(recording_runs(*recording)) << sound_context();
  EXPECT_EQ(run(R"(
    const pong = new Promise((resolve) => addEventListener("message", (e) => {
      if (e.data && e.data.type === "orvak.tts.pong") resolve(true);
    }));
    postMessage({type: "orvak.tts.ping"}, "*");
    const answered = await Promise.race([pong, new Promise((r) => setTimeout(() => r(false), 20000))]);
    if (answered) postMessage({type: "orvak.tts.speak", text: )" +
                Json(sentence).dump() + R"(, lang: "en-US", rate: 1}, "*");
    return answered;)"),
            ok(true))
      << sound_context();
  // Done once the sound is followed by 1.5 s of silence.
  const auto heard = wait_for_sound(
      *recording, [](const SoundMeasure& m) { return m.begin && m.silence_after() >= 1.5; },
      first_sound_wait);
  ASSERT_TRUE(heard.begin) << "nothing was heard in " << heard.recorded << " s\n"
                           << sound_context();
  std::printf("sentence: %.2f s of sound, RMS %.4f; before it %.2f s, RMS %.4f\n",
              heard.sound_seconds(), heard.rms, *heard.begin, heard.rms_before);
  EXPECT_GT(heard.rms, 0.02) << "the sound is barely above silence";
  EXPECT_LT(heard.rms_before, 0.001) << "the sink was not silent before the speech";
  EXPECT_GT(heard.sound_seconds(), 1.0);
  EXPECT_LT(heard.sound_seconds(), 20.0);

  // A long text, stopped a second into its sound: the sound ends, and the recording goes on in
  // silence, although the text said whole would last much longer.
  const std::string text = long_text();
  const double whole_text_seconds = heard.sound_seconds() * static_cast<double>(text.size()) /
                                    static_cast<double>(sentence.size());
  auto cut = sink_->record("cut");
  ASSERT_TRUE(cut) << cut.error();
  ASSERT_TRUE(recording_runs(*cut)) << sound_context();
  EXPECT_EQ(invoke("tts_speak", {{"text", text}, {"lang", "en-US"}}), ok(nullptr));
  const auto started = wait_for_sound(
      *cut, [](const SoundMeasure& m) { return m.begin.has_value(); }, first_sound_wait);
  ASSERT_TRUE(started.begin) << "the long text was not heard\n" << sound_context();
  ASSERT_TRUE(wait_until([&] { return cut->seconds() >= *started.begin + 1.0; }, 30s));
  EXPECT_EQ(invoke("tts_stop", Json::object()), ok(nullptr));
  const double stopped_at = cut->seconds();
  ASSERT_TRUE(wait_until([&] { return cut->seconds() >= stopped_at + 5.0; }, 60s));
  const auto after = cut->measure();
  ASSERT_TRUE(after) << after.error();
  std::printf(
      "long text: %.2f s of sound (said whole: about %.1f s), RMS %.4f; stopped at %.2f s, "
      "sound ended at %.2f s, then %.2f s of silence\n",
      after->sound_seconds(), whole_text_seconds, after->rms, stopped_at - *after->begin,
      after->end - *after->begin, after->silence_after());
  // Had the stop not worked, the text would have sounded to the end of the recording.
  ASSERT_GT(*after->begin + whole_text_seconds, after->recorded + 2.0);
  EXPECT_GE(after->silence_after(), 2.5) << "the sound went on after tts_stop\n" << sound_context();
  EXPECT_LT(after->sound_seconds(), whole_text_seconds / 2);
}

}  // namespace
}  // namespace orvak::e2e
