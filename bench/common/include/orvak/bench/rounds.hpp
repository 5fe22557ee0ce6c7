// What the benchmarks that set the program beside a bare WebKitGTK floor share: one side run on
// one page of the e2e server until the page reports, and the spread of paired ratios.
//
// A round runs every side once, one after the other, in an order that turns round by round; the
// figure of a round is the ratio of the program to the floor measured in that round, so a burst
// of load elsewhere on the machine moves one ratio, not the whole comparison.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"

namespace orvak::bench {

using orvak::e2e::Json;

struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

inline Spread spread_of(std::vector<double> values) {
  if (values.empty()) return {};
  std::ranges::sort(values);
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

// "<label>  min 0.00  median 0.00  max 0.00", the ratio's spread over the rounds.
inline void print_spread(const char* label, const std::vector<double>& ratios) {
  const Spread s = spread_of(ratios);
  std::printf("%-34s min %5.2f  median %5.2f  max %5.2f  (%zu rounds)\n", label, s.min, s.median,
              s.max, ratios.size());
}

// One side: a program and its environment, given the page's address as its last argument.
struct Side {
  std::string name;
  std::vector<std::string> argv;
  std::map<std::string, std::optional<std::string>> env{};
};

// Starts `side` on `url`, waits for the page's report whose "run" is `run`, stops the side and
// gives the report, or nothing with the reason in `why`.
inline std::optional<Json> run_page(const orvak::e2e::Server& server, const Side& side,
                                    const std::string& url, const std::string& run,
                                    std::chrono::milliseconds timeout, std::string& why) {
  auto argv = side.argv;
  argv.push_back(url);
  auto process = orvak::e2e::Process::start({.argv = argv, .env = side.env});
  if (!process) return why = process.error(), std::nullopt;
  auto report = server.wait_for_report(orvak::e2e::report_where("run", run), timeout);
  process->stop();
  if (!report) return why = side.name + " never reported:\n" + process->describe(), std::nullopt;
  const Json& r = (*report)["report"];
  if (r.contains("error")) return why = side.name + ": " + r.dump(), std::nullopt;
  return r;
}

// The order of the sides in round `round`: turned by one each round.
inline std::vector<std::size_t> order_of_round(std::size_t sides, long round) {
  std::vector<std::size_t> order(sides);
  for (std::size_t i = 0; i < sides; ++i) order[i] = (i + static_cast<std::size_t>(round)) % sides;
  return order;
}

}  // namespace orvak::bench
