// orvak-bench-startup --bare PATH --program PATH --pages DIR [--runs N]
//
// Start-up of the program against the bare WebKitGTK window: the time from the moment the
// benchmark starts the process to the page's DOMContentLoaded (the page's wall clock, reported to
// the e2e server) for the same page, https://app.orvak.test/bench/startup.html. Both sides are
// given the test certificate up front (the server's own certificate is in the trusted file), so
// neither meets a refused first load and a retry. The program runs twice a round: with the
// shared sign-in off, and on with no record in the secret store. After one uncounted warm-up
// start of each side, every round starts each side once, in an order that turns round by round;
// the ratios program / bare of each round are kept and their min, median and max printed.
// A missing program is reported and skipped: the bare figure is still printed. Runs inside
// in-sandbox (the bench-startup target).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "orvak/bench/rounds.hpp"
#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/wait.hpp"

namespace {

using namespace orvak::e2e;

double wall_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One start: exec to DOMContentLoaded in milliseconds, or nullopt when the page never reported.
std::optional<double> one_start(const Server& server, const orvak::bench::Side& side, int run) {
  const std::string& program = side.argv[0];
  auto argv = side.argv;
  argv.push_back("https://app.orvak.test/bench/startup.html?run=" + std::to_string(run));
  const double started = wall_ms();
  auto p = Process::start({.argv = argv, .env = side.env});
  if (!p) {
    std::fprintf(stderr, "startup: %s\n", p.error().c_str());
    return std::nullopt;
  }
  auto report = server.wait_for_report(report_where("run", std::to_string(run)), 30s);
  if (!report) {
    std::fprintf(stderr, "startup: run %d of %s never reported\n%s\n", run, program.c_str(),
                 p->describe().c_str());
    return std::nullopt;
  }
  p->stop();
  return report->at("report").at("dcl_epoch_ms").get<double>() - started;
}

}  // namespace

int main(int argc, char** argv) {
  std::string bare, program, pages;
  int runs = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--bare") == 0)
      bare = argv[i + 1];
    else if (std::strcmp(argv[i], "--program") == 0)
      program = argv[i + 1];
    else if (std::strcmp(argv[i], "--pages") == 0)
      pages = argv[i + 1];
    else if (std::strcmp(argv[i], "--runs") == 0)
      runs = std::max(1, std::atoi(argv[i + 1]));
  }
  if (bare.empty() || pages.empty()) {
    std::fprintf(stderr,
                 "usage: orvak-bench-startup --bare PATH --program PATH --pages DIR [--runs N]\n");
    return 2;
  }
  if (!in_sandbox()) {
    std::fprintf(stderr,
                 "startup: run it through tests/support/e2e/in-sandbox (target bench-startup)\n");
    return 2;
  }
  bool have_program = !program.empty() && ::access(program.c_str(), X_OK) == 0;
  if (!have_program) {
    std::printf("startup: the program is not built at %s: only the bare window is measured\n",
                program.empty() ? "(no path given)" : program.c_str());
  }
  auto server = Server::start({.pages = {pages}});
  if (!server) {
    std::fprintf(stderr, "startup: %s\n", server.error().c_str());
    return 1;
  }

  const auto signin_dir = scratch_dir("bench-startup-signin");
  std::vector<orvak::bench::Side> sides = {{"bare window", {bare}}};
  if (have_program) {
    sides.push_back({"program, sign-in off", {program}, {{"ORVAK_SHARED_SIGNIN", "0"}}});
    sides.push_back({"program, sign-in on, no record",
                     {program},
                     {{"ORVAK_SHARED_SIGNIN", "1"}, {"ORVAK_SIGNIN_DIR", signin_dir.string()}}});
  }
  std::vector<std::vector<double>> ms(sides.size()), ratios(sides.size());
  int run = 0;
  // The first start of each pays for cold caches and a new profile; it is not counted.
  for (const auto& side : sides) one_start(*server, side, run++);
  for (int round = 0; round < runs; ++round) {
    std::vector<std::optional<double>> got(sides.size());
    for (std::size_t s : orvak::bench::order_of_round(sides.size(), round)) {
      got[s] = one_start(*server, sides[s], run++);
      if (got[s]) ms[s].push_back(*got[s]);
    }
    for (std::size_t s = 1; s < sides.size(); ++s) {
      if (got[0] && got[s]) ratios[s].push_back(*got[s] / *got[0]);
    }
  }
  std::printf("start-up, exec to DOMContentLoaded, %d rounds\n", runs);
  for (std::size_t s = 0; s < sides.size(); ++s) {
    const auto spread = orvak::bench::spread_of(ms[s]);
    std::printf("  %-32s median %7.1f ms  (min %7.1f, max %7.1f, %zu runs)\n",
                sides[s].name.c_str(), spread.median, spread.min, spread.max, ms[s].size());
  }
  std::printf("ratio to the bare window, per round (goal: at most 1.03 off, 1.05 on)\n");
  for (std::size_t i = 1; i < sides.size(); ++i)
    orvak::bench::print_spread(("  " + sides[i].name).c_str(), ratios[i]);
  return 0;
}
