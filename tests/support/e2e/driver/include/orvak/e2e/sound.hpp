#pragma once
// What a program makes heard: a PulseAudio server of the test's own with one null sink, which
// takes every stream its clients play, and recordings of that sink's monitor, measured with sox.
//
//   auto sink = SoundSink::start();             // error: why PulseAudio cannot run here
//   auto program = Process::start({.argv = ..., .env = sink->client_environment()});
//   auto recording = sink->record("speech");
//   ... wait_until(recording has sound, followed by silence) ...
//   auto heard = recording->measure();          // where the sound lies and how loud it is
#include <chrono>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "orvak/e2e/process.hpp"

namespace orvak::e2e {

using Environment = std::map<std::string, std::optional<std::string>>;

// Seconds from the start of a recording. Sound is where the level stays above 1% of full scale
// for 50 ms; the null sink's silence is exact zeros.
struct SoundMeasure {
  double recorded = 0;            // the length of the whole recording
  std::optional<double> begin{};  // where the first sound starts; nullopt: none yet
  double end = 0;                 // where the last sound ends
  double rms = 0;                 // RMS amplitude (full scale 1.0) from begin to end
  double rms_before = 0;          // RMS amplitude up to 0.1 s before begin: the silence before

  double sound_seconds() const { return begin ? end - *begin : 0; }
  double silence_after() const { return recorded - end; }
};

class Recording {
 public:
  // The seconds recorded so far (the monitor runs in real time).
  double seconds() const;
  std::expected<SoundMeasure, std::string> measure() const;

 private:
  friend class SoundSink;
  Recording(Process recorder, std::filesystem::path file, std::filesystem::path dir)
      : recorder_(std::move(recorder)), file_(std::move(file)), dir_(std::move(dir)) {}
  Process recorder_;
  std::filesystem::path file_;
  std::filesystem::path dir_;
};

class SoundSink {
 public:
  static std::expected<SoundSink, std::string> start(
      std::chrono::milliseconds timeout = std::chrono::seconds(30));

  // The variables that send a client's sound (and its children's) to this server.
  Environment client_environment() const;
  // Starts recording the sink's monitor; the recording ends with the handle.
  std::expected<Recording, std::string> record(const std::string& name);
  std::string describe();

 private:
  SoundSink(std::filesystem::path dir, Process server)
      : dir_(std::move(dir)), server_(std::move(server)) {}
  std::filesystem::path dir_;
  Process server_;
  std::optional<Process> keep_running_;
};

}  // namespace orvak::e2e
