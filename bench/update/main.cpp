// orvak-bench-update [--mib N] [--rounds N]
//
// The rate at which update chunks go through the program (page -> relay -> access check ->
// dispatcher -> decode -> append -> progress event -> reply), beside the floor: the bare
// WebKitGTK script message handler taking the same base64 text as JSON and answering its length
// (orvak-bare-handler). Both load the same https page of the e2e server, which warms up alike and
// then moves N MiB in 1 MiB chunks on the page's clock. Each round runs both sides, in turn; the
// ratio program / floor of every round is kept and their min, median and max are printed. Runs in
// the sandbox:
//   cmake --build <build> --target bench-update
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvak/bench/rounds.hpp"
#include "orvak/e2e/paths.hpp"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  long mib = 64;
  long rounds = 15;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--mib") == 0) mib = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::strtol(argv[i + 1], nullptr, 10);
  }
  if (!orvak::e2e::in_sandbox()) {
    std::fprintf(stderr, "run it in the sandbox: cmake --build <build> --target bench-update\n");
    return 2;
  }
  auto server = orvak::e2e::Server::start({.pages = {ORVAK_BENCH_PAGES}});
  if (!server) return std::fprintf(stderr, "%s\n", server.error().c_str()), 1;
  const auto tmpdir = orvak::e2e::scratch_dir("bench-update-tmp");
  const std::vector<orvak::bench::Side> sides = {
      {"floor", {ORVAK_BENCH_BARE_HANDLER}},
      {"program",
       {ORVAK_BENCH_PROGRAM},
       {{"TMPDIR", tmpdir.string()}, {"ORVAK_SHARED_SIGNIN", "0"}}}};

  std::vector<double> floor_rates, program_rates, ratios;
  int run = 0;
  for (long round = 0; round < rounds; ++round) {
    double rate[2] = {0, 0};
    for (std::size_t s : orvak::bench::order_of_round(sides.size(), round)) {
      const std::string id = std::to_string(++run);
      std::string why;
      auto report = orvak::bench::run_page(
          *server, sides[s],
          "https://app.orvak.test/bench/update.html?mib=" + std::to_string(mib) + "&run=" + id, id,
          600s, why);
      if (!report) return std::fprintf(stderr, "round %ld: %s\n", round + 1, why.c_str()), 1;
      rate[s] = (*report)["chunks"].value("mib_per_second", 0.0);
    }
    floor_rates.push_back(rate[0]);
    program_rates.push_back(rate[1]);
    ratios.push_back(rate[0] > 0 ? rate[1] / rate[0] : 0);
    std::printf("round %ld: floor %.1f MiB/s, program %.1f MiB/s\n", round + 1, rate[0], rate[1]);
  }
  std::printf("\nupdate chunks, %ld MiB in 1 MiB base64 chunks, %ld rounds\n", mib, rounds);
  std::printf("  floor (bare script message handler): median %8.1f MiB/s\n",
              orvak::bench::spread_of(floor_rates).median);
  std::printf("  program's command path:              median %8.1f MiB/s\n",
              orvak::bench::spread_of(program_rates).median);
  orvak::bench::print_spread("  ratio program / floor (goal 0.90)", ratios);
  return 0;
}
