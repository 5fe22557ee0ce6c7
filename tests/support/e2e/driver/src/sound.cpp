#include "orvak/e2e/sound.hpp"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/wait.hpp"

namespace orvak::e2e {
namespace {

constexpr std::string_view sink_name = "orvak_test_sink";
// 16-bit mono at 16 kHz: enough for speech, and a second is 32,000 bytes.
constexpr int sample_rate = 16000;
constexpr double bytes_per_second = sample_rate * 2.0;
const std::string rate = std::to_string(sample_rate);
const std::vector<std::string> pcm_format = {"--rate=" + rate, "--channels=1", "--format=s16le"};
const std::vector<std::string> sox_input = {"-t",     "raw", "-r", rate, "-e",
                                            "signed", "-b",  "16", "-c", "1"};
// Sound: 50 ms above 1% of full scale (the `silence` effect's terms).
const std::vector<std::string> trim_leading_silence = {"silence", "1", "0.05", "1%"};

Environment client_environment_of(const std::filesystem::path& dir) {
  return {{"PULSE_SERVER", "unix:" + (dir / "native").string()},
          {"PULSE_RUNTIME_PATH", (dir / "runtime").string()},
          {"PULSE_STATE_PATH", (dir / "state").string()}};
}

// Runs a tool to its end and answers what it wrote on stdout and stderr.
std::expected<std::string, std::string> run_tool(std::vector<std::string> argv,
                                                 const std::filesystem::path& dir,
                                                 const Environment& env = {}) {
  const std::string name = argv.front();
  auto p = Process::start({.argv = std::move(argv), .env = env, .log_dir = dir, .name = name});
  if (!p) return std::unexpected(p.error());
  const auto status = p->wait_exit(std::chrono::seconds(60));
  if (status != 0) return std::unexpected(p->describe());
  return p->out() + p->err();
}

// The number after `label` in sox's `stat` report, e.g. "Length (seconds):      3.072472".
std::optional<double> stat_value(std::string_view report, std::string_view label) {
  const auto at = report.find(label);
  if (at == std::string_view::npos) return std::nullopt;
  auto rest = report.substr(at + label.size());
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  double value = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (ec != std::errc{}) return std::nullopt;
  return value;
}

// sox's statistics of the recording in `file` after `effects`; a result without samples has
// length 0.
struct Stat {
  double length = 0;
  double rms = 0;
};
std::expected<Stat, std::string> sox_stat(const std::filesystem::path& file,
                                          const std::vector<std::string>& effects,
                                          const std::filesystem::path& dir) {
  std::vector<std::string> argv = {"sox"};
  argv.insert(argv.end(), sox_input.begin(), sox_input.end());
  argv.insert(argv.end(), {file.string(), "-n"});
  argv.insert(argv.end(), effects.begin(), effects.end());
  argv.push_back("stat");
  auto report = run_tool(std::move(argv), dir);
  if (!report) return std::unexpected(report.error());
  const auto length = stat_value(*report, "Length (seconds):");
  if (!length) return Stat{};  // no samples after the effects
  const auto rms = stat_value(*report, "RMS     amplitude:");
  if (!rms) return std::unexpected("sox stat gave no RMS amplitude:\n" + *report);
  return Stat{*length, *rms};
}

}  // namespace

std::expected<SoundSink, std::string> SoundSink::start(std::chrono::milliseconds timeout) {
  const auto dir = scratch_dir("sound");
  const auto env = client_environment_of(dir);
  std::filesystem::create_directories(dir / "runtime");
  std::filesystem::create_directories(dir / "state");
  // No default script (-n): only the socket, which needs no cookie, and the null sink. Root in CI
  // gets a warning and runs all the same.
  auto server = Process::start(
      {.argv = {"pulseaudio", "-n", "--daemonize=no", "--system=no", "--exit-idle-time=-1",
                "--use-pid-file=no", "--disable-shm=yes", "--realtime=no", "--high-priority=no",
                "--log-target=stderr", "-L",
                "module-native-protocol-unix auth-anonymous=1 socket=" + (dir / "native").string(),
                "-L", "module-null-sink sink_name=" + std::string(sink_name)},
       .env = env,
       .log_dir = dir,
       .name = "pulseaudio"});
  if (!server) return std::unexpected(server.error());
  SoundSink sink(dir, std::move(*server));
  const bool up = wait_until(
      [&] {
        return !sink.server_.running() ||
               run_tool({"pactl", "set-default-sink", std::string(sink_name)}, dir, env)
                   .has_value();
      },
      timeout, std::chrono::milliseconds(200));
  if (!up || !sink.server_.running()) return std::unexpected(sink.server_.describe());
  // An idle null sink renders nothing, so its monitor would record only while something plays.
  // A stream of zeros keeps it running: every recording is then a real-time timeline.
  auto zeros = Process::start(
      {.argv = {"pacat", "--raw", pcm_format[0], pcm_format[1], pcm_format[2], "/dev/zero"},
       .env = env,
       .log_dir = dir,
       .name = "pacat"});
  if (!zeros) return std::unexpected(zeros.error());
  sink.keep_running_.emplace(std::move(*zeros));
  return sink;
}

Environment SoundSink::client_environment() const {
  return client_environment_of(dir_);
}

std::expected<Recording, std::string> SoundSink::record(const std::string& name) {
  // parec writes raw samples on stdout, which Process sends to <dir>/<name>.out: the recording.
  auto recorder = Process::start(
      {.argv = {"parec", "--device=" + std::string(sink_name) + ".monitor", pcm_format[0],
                pcm_format[1], pcm_format[2], "--raw", "--latency-msec=50"},
       .env = client_environment(),
       .log_dir = dir_,
       .name = "recording-" + name});
  if (!recorder) return std::unexpected(recorder.error());
  auto file = recorder->out_path();
  return Recording(std::move(*recorder), std::move(file), dir_);
}

std::string SoundSink::describe() {
  std::string out = server_.describe();
  if (keep_running_) out += "\n" + keep_running_->describe();
  return out;
}

double Recording::seconds() const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  return ec ? 0 : static_cast<double>(size) / bytes_per_second;
}

std::expected<SoundMeasure, std::string> Recording::measure() const {
  // The recording grows while it is measured: every figure comes from one copy of it.
  const auto copy = dir_ / (file_.filename().string() + ".measured");
  {
    std::ifstream in(file_, std::ios::binary);
    std::string samples((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    samples.resize(samples.size() / 2 * 2);
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << samples;
  }
  SoundMeasure m;
  const auto whole = sox_stat(copy, {}, dir_);
  if (!whole) return std::unexpected(whole.error());
  m.recorded = whole->length;
  const auto from_sound = sox_stat(copy, trim_leading_silence, dir_);
  if (!from_sound) return std::unexpected(from_sound.error());
  if (from_sound->length == 0) return m;
  m.begin = m.recorded - from_sound->length;
  std::vector<std::string> to_sound_end = {"reverse"};
  to_sound_end.insert(to_sound_end.end(), trim_leading_silence.begin(), trim_leading_silence.end());
  const auto until_end = sox_stat(copy, to_sound_end, dir_);
  if (!until_end) return std::unexpected(until_end.error());
  m.end = until_end->length;
  const auto sound =
      sox_stat(copy, {"trim", std::to_string(*m.begin), "=" + std::to_string(m.end)}, dir_);
  if (!sound) return std::unexpected(sound.error());
  m.rms = sound->rms;
  // The level only crosses the threshold a little after the sound's first samples.
  if (const double silent = *m.begin - 0.1; silent > 0) {
    const auto before = sox_stat(copy, {"trim", "0", std::to_string(silent)}, dir_);
    if (!before) return std::unexpected(before.error());
    m.rms_before = before->rms;
  }
  return m;
}

}  // namespace orvak::e2e
