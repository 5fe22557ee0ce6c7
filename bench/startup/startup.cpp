// orvak-bench-startup --bare PATH --program PATH --pages DIR [--runs N]
//
// Start-up of the program against the bare WebKitGTK window: the time from the moment the
// benchmark starts the process to the page's DOMContentLoaded (the page's wall clock, reported to
// the e2e server) for the same page, https://app.orvak.test/bench/startup.html, both trusting the
// build's test certificate file the same way. Runs alternate
// between the two programs, after one warm-up run of each that is not counted; the figure is the
// median. Prints both medians and the ratio program / bare. A missing program is reported and
// skipped: the bare figure is still printed. Runs inside in-sandbox (the bench-startup target).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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
std::optional<double> one_start(const Server& server, std::vector<std::string> argv, int run) {
  const std::string program = argv[0];
  argv.push_back("https://app.orvak.test/bench/startup.html?run=" + std::to_string(run));
  const double started = wall_ms();
  auto p = Process::start({.argv = argv});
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

double smallest(const std::vector<double>& v) {
  return v.empty() ? 0 : std::ranges::min(v);
}

double median(std::vector<double> v) {
  std::ranges::sort(v);
  return v.empty()      ? 0
         : v.size() % 2 ? v[v.size() / 2]
                        : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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

  // Both trust the same file, the build's test certificate, in the same way (a load that fails on
  // TLS is verified against it and retried), so the ratio shows the shell's cost and not the
  // test-only trust.
  const std::vector<std::string> bare_argv = {bare};
  const std::vector<std::string> program_argv = {program};
  std::vector<double> bare_ms, program_ms;
  int run = 0;
  // The first start of each pays for cold caches and a new profile; it is not counted.
  one_start(*server, bare_argv, run++);
  if (have_program) one_start(*server, program_argv, run++);
  for (int i = 0; i < runs; ++i) {
    if (auto ms = one_start(*server, bare_argv, run++)) bare_ms.push_back(*ms);
    if (!have_program) continue;
    if (auto ms = one_start(*server, program_argv, run++)) program_ms.push_back(*ms);
  }
  std::printf("startup, bare window:  median %7.1f ms (best %7.1f) to DOMContentLoaded, %zu runs\n",
              median(bare_ms), smallest(bare_ms), bare_ms.size());
  if (have_program) {
    std::printf(
        "startup, the program:  median %7.1f ms (best %7.1f) to DOMContentLoaded, %zu runs\n",
        median(program_ms), smallest(program_ms), program_ms.size());
    if (!bare_ms.empty() && !program_ms.empty()) {
      std::printf("startup ratio (program / bare window): %.2f (target: at most 1.10)\n",
                  median(program_ms) / median(bare_ms));
    }
  }
  return 0;
}
