// orvak-bench-update [--mib N] [--rounds N]: the rate at which update chunks go through the program
// (page -> relay -> access check -> dispatcher -> decode -> append -> progress event -> reply),
// next to the rate at which a bare script message handler takes the same base64 text, measured one
// after the other in the same run on the page's clock, in alternating rounds; the best round of
// each counts, so a burst of load elsewhere on the machine hurts neither side alone. Prints both
// and their ratio (target: at least 0.5). Needs the sandbox: cmake --build <build> --target
// bench-update
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"

namespace {

using namespace std::chrono_literals;
using orvak::e2e::Json;

std::optional<double> bare_rate(long mib, std::string& why) {
  auto bare = orvak::e2e::Process::start(
      {.argv = {ORVAK_BENCH_BARE_HANDLER, "--sequential", "1", "--window-total", "1", "--burst",
                "1", "--mib", std::to_string(mib)}});
  if (!bare) return why = bare.error(), std::nullopt;
  if (bare->wait_exit(600s) != 0) return why = bare->describe(), std::nullopt;
  const std::string out = bare->out();
  const auto line = out.rfind("json: ");
  if (line == std::string::npos) return why = "no json line:\n" + out, std::nullopt;
  const Json results = Json::parse(out.substr(line + 6), nullptr, false);
  if (!results.is_object() || !results.contains("chunks")) return why = out, std::nullopt;
  return results["chunks"].value("mib_per_second", 0.0);
}

std::optional<double> program_rate(long mib, std::string& why) {
  auto server = orvak::e2e::Server::start({.pages = {ORVAK_BENCH_PAGES, ORVAK_BENCH_SHARED_PAGES}});
  if (!server) return why = server.error(), std::nullopt;
  const auto tmpdir = orvak::e2e::scratch_dir("bench-update-tmp");
  auto program = orvak::e2e::Process::start(
      {.argv = {ORVAK_BENCH_PROGRAM,
                "https://app.orvak.test/bench/update.html?mib=" + std::to_string(mib)},
       .env = {{"TMPDIR", tmpdir.string()}, {"ORVAK_SHARED_SIGNIN", "0"}}});
  if (!program) return why = program.error(), std::nullopt;
  const auto report =
      server->wait_for_report(orvak::e2e::report_where("kind", "bench-update"), 600s);
  program->stop();
  if (!report) return why = program->describe() + "\n" + server->describe(), std::nullopt;
  const Json& r = (*report)["report"];
  if (r.contains("error")) return why = r.dump(), std::nullopt;
  return r["chunks"].value("mib_per_second", 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  long mib = 64;
  long rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--mib") == 0) mib = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::strtol(argv[i + 1], nullptr, 10);
  }
  if (!orvak::e2e::in_sandbox()) {
    std::fprintf(stderr, "run it in the sandbox: cmake --build <build> --target bench-update\n");
    return 2;
  }
  double bare = 0;
  double program = 0;
  for (long round = 0; round < rounds; ++round) {
    std::string why;
    const auto bare_round = bare_rate(mib, why);
    if (!bare_round) return std::fprintf(stderr, "bare handler failed: %s\n", why.c_str()), 1;
    const auto program_round = program_rate(mib, why);
    if (!program_round) return std::fprintf(stderr, "program failed: %s\n", why.c_str()), 1;
    std::printf("round %ld: bare %.1f MiB/s, program %.1f MiB/s\n", round + 1, *bare_round,
                *program_round);
    bare = std::max(bare, *bare_round);
    program = std::max(program, *program_round);
  }
  std::printf("update chunks, %ld MiB in 1 MiB base64 chunks, best of %ld rounds\n", mib, rounds);
  std::printf("  bare script message handler: %8.1f MiB/s\n", bare);
  std::printf("  program's command path:       %8.1f MiB/s\n", program);
  std::printf("  ratio program/bare:           %8.2f  (target >= 0.50)\n", program / bare);
  return 0;
}
