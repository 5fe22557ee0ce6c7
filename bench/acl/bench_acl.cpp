// The cost of one access-control check against the application's table, from the main window
// showing the panel. The check runs for every command call a page makes; the target is well
// under a microsecond.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ipc_message.hpp"
#include "orvak/build_settings.hpp"
#include "orvak/config/acl.hpp"

namespace {

const orvak::config::AccessControl& acl() {
  static const orvak::config::AccessControl built = [] {
    auto made = orvak::config::build_access_control();
    if (!made) {
      std::cerr << "cannot build the access control: " << made.error() << "\n";
      std::exit(1);
    }
    return std::move(*made);
  }();
  return built;
}

const orvak::shell::CallerContext& panel_caller() {
  static const orvak::shell::CallerContext caller{
      orvak::shell::CallerContext::Kind::remote,
      orvak::url::parse(std::string(orvak::settings::panel_start_address)).value()};
  return caller;
}

void run(benchmark::State& state, std::string_view key, std::string_view label, bool allowed) {
  const auto& table = acl().table;
  const auto& caller = panel_caller();
  for (auto _ : state) {
    auto result = orvak::shell::check(table, key, label, label, caller);
    benchmark::DoNotOptimize(result);
    if (result.has_value() != allowed) {
      state.SkipWithError("unexpected answer of the check");
      break;
    }
  }
}

// Allowed: the lookup, the labels, then the first remote origin that admits the panel.
void BM_CheckAllowed(benchmark::State& state) {
  run(state, "plugin:window|title", "main", true);
}
// Refused by label: every grant's labels are tried, and the refusal text is made.
void BM_CheckRefusedLabel(benchmark::State& state) {
  run(state, "tts_speak", "orvak-game", false);
}
// Unknown key: one lookup that finds nothing, then the refusal text.
void BM_CheckUnknownKey(benchmark::State& state) {
  run(state, "plugin:window|set_size", "main", false);
}
// Building the whole table, once per process at start.
void BM_BuildAccessControl(benchmark::State& state) {
  for (auto _ : state) {
    auto made = orvak::config::build_access_control();
    benchmark::DoNotOptimize(made);
  }
}

// A call that the list refuses, carrying 8 MiB: as a bytes payload (base64) or as a JSON text
// argument. The shell reads the name, checks, and stops; the former order read the arguments
// first (parse, base64 decode) and checked after, which is what "arguments first" measures.
std::string refused_call(bool bytes) {
  static const std::string base64 = [] {
    std::string text;
    text.reserve((8u << 20) / 3 * 4 + 4);
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < (8u << 20) / 3 * 4; ++i) text += alphabet[(i * 7919) % 64];
    return text;
  }();
  return bytes ? "\"tts_speak\"\n*" + base64 : "\"tts_speak\"\n{\"text\":\"" + base64 + "\"}";
}

void refused(benchmark::State& state, bool bytes, bool arguments_first) {
  const std::string call = refused_call(bytes);
  const auto& table = acl().table;
  const auto& caller = panel_caller();
  for (auto _ : state) {
    auto head = orvak::shell::detail::read_call_head(call);
    if (arguments_first) {
      auto body = orvak::shell::detail::read_call_body(head->body);
      benchmark::DoNotOptimize(body);
    }
    auto result = orvak::shell::check(table, head->cmd, "orvak-game", "orvak-game", caller);
    benchmark::DoNotOptimize(result);
    if (result.has_value()) {
      state.SkipWithError("the call was not refused");
      break;
    }
  }
}

void BM_Refused8MiBBytes_NameFirst(benchmark::State& state) {
  refused(state, true, false);
}
void BM_Refused8MiBBytes_ArgumentsFirst(benchmark::State& state) {
  refused(state, true, true);
}
void BM_Refused8MiBText_NameFirst(benchmark::State& state) {
  refused(state, false, false);
}
void BM_Refused8MiBText_ArgumentsFirst(benchmark::State& state) {
  refused(state, false, true);
}

// Every figure is the spread of 7 rounds: min, median and max (and the mean beside them), so a
// burst of load elsewhere on the machine shows as a wide spread, not as a figure.
double fastest(const std::vector<double>& v) {
  return *std::ranges::min_element(v);
}
double slowest(const std::vector<double>& v) {
  return *std::ranges::max_element(v);
}

void in_rounds(benchmark::internal::Benchmark* b) {
  b->Repetitions(7)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", fastest)
      ->ComputeStatistics("max", slowest);
}

BENCHMARK(BM_CheckAllowed)->Apply(in_rounds);
BENCHMARK(BM_CheckRefusedLabel)->Apply(in_rounds);
BENCHMARK(BM_CheckUnknownKey)->Apply(in_rounds);
BENCHMARK(BM_BuildAccessControl)->Unit(benchmark::kMicrosecond)->Apply(in_rounds);
BENCHMARK(BM_Refused8MiBBytes_ArgumentsFirst)->Unit(benchmark::kMicrosecond)->Apply(in_rounds);
BENCHMARK(BM_Refused8MiBBytes_NameFirst)->Unit(benchmark::kMicrosecond)->Apply(in_rounds);
BENCHMARK(BM_Refused8MiBText_ArgumentsFirst)->Unit(benchmark::kMicrosecond)->Apply(in_rounds);
BENCHMARK(BM_Refused8MiBText_NameFirst)->Unit(benchmark::kMicrosecond)->Apply(in_rounds);

}  // namespace
