// orvak-bench-shell-commands [--rounds N] [--sequential N] [--window-total N] [--burst N]
//
// Round trips of a cheap real command (tts_available) through the whole program: page API, relay
// in its private world, message handler, access-control check, dispatcher, reply. Beside it the
// floor: the bare WebKitGTK script message handler carrying JSON text both ways
// (orvak-bare-handler), on the same https page of the e2e server, the test certificate trusted up
// front on both sides. Figures come from the page's clock: sequential, 64 in flight, and a burst
// of N in flight. Each round runs both sides, in turn; the ratio program / floor of every round
// is kept and their min, median and max are printed. Runs in the sandbox:
//   cmake --build <build> --target bench-shell-commands
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvak/bench/rounds.hpp"
#include "orvak/e2e/paths.hpp"

namespace {

using namespace std::chrono_literals;
using orvak::bench::Json;

bool read_number(const char* option, int& i, int argc, char** argv, long& out) {
  if (std::strcmp(argv[i], option) != 0 || i + 1 >= argc) return false;
  out = std::strtol(argv[++i], nullptr, 10);
  return true;
}

double per_second(const Json& report, const char* figure) {
  return report.contains(figure) ? report[figure].value("per_second", 0.0) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  long rounds = 15, sequential = 5000, window_total = 50000, burst = 10000;
  for (int i = 1; i < argc; ++i) {
    if (!read_number("--rounds", i, argc, argv, rounds) &&
        !read_number("--sequential", i, argc, argv, sequential) &&
        !read_number("--window-total", i, argc, argv, window_total) &&
        !read_number("--burst", i, argc, argv, burst)) {
      std::fprintf(stderr,
                   "usage: orvak-bench-shell-commands [--rounds N] [--sequential N] "
                   "[--window-total N] [--burst N]\n");
      return 2;
    }
  }
  if (!orvak::e2e::in_sandbox()) {
    std::fprintf(stderr,
                 "run it in the sandbox: cmake --build <build> --target "
                 "bench-shell-commands\n");
    return 2;
  }
  auto server = orvak::e2e::Server::start({.pages = {ORVAK_BENCH_PAGES}});
  if (!server) return std::fprintf(stderr, "%s\n", server.error().c_str()), 1;

  const std::vector<orvak::bench::Side> sides = {
      {"floor", {ORVAK_BENCH_BARE_HANDLER}},
      {"program", {ORVAK_BENCH_PROGRAM}, {{"ORVAK_SHARED_SIGNIN", "0"}}}};
  struct Figure {
    const char* label;
    const char* key;
    std::vector<double> floor, program, ratio;
  } figures[] = {{"sequential", "sequential", {}, {}, {}},
                 {"64 in flight", "in_flight_64", {}, {}, {}},
                 {"burst in flight", "in_flight_burst", {}, {}, {}}};
  const std::string query = "?sequential=" + std::to_string(sequential) +
                            "&window=" + std::to_string(window_total) +
                            "&burst=" + std::to_string(burst);
  int run = 0;
  for (long round = 0; round < rounds; ++round) {
    Json reports[2];
    for (std::size_t s : orvak::bench::order_of_round(sides.size(), round)) {
      const std::string id = std::to_string(++run);
      std::string why;
      auto report = orvak::bench::run_page(
          *server, sides[s], "https://app.orvak.test/bench/commands.html" + query + "&run=" + id,
          id, 300s, why);
      if (!report) return std::fprintf(stderr, "round %ld: %s\n", round + 1, why.c_str()), 1;
      reports[s] = *report;
    }
    for (auto& f : figures) {
      const double floor = per_second(reports[0], f.key);
      const double program = per_second(reports[1], f.key);
      f.floor.push_back(floor);
      f.program.push_back(program);
      f.ratio.push_back(floor > 0 ? program / floor : 0);
    }
    std::printf("round %ld: sequential %.0f/s floor, %.0f/s program\n", round + 1,
                figures[0].floor.back(), figures[0].program.back());
  }
  std::printf("\ncommand round trips (tts_available), %ld rounds, burst %ld in flight\n", rounds,
              burst);
  std::printf("%-18s %14s %14s\n", "median", "floor /s", "program /s");
  for (auto& f : figures) {
    std::printf("%-18s %14.0f %14.0f\n", f.label, orvak::bench::spread_of(f.floor).median,
                orvak::bench::spread_of(f.program).median);
  }
  std::printf("ratio program / floor, per round (goal: at least 0.90)\n");
  for (auto& f : figures) orvak::bench::print_spread(f.label, f.ratio);
  return 0;
}
