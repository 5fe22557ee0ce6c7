// URL parses per second over realistic addresses: the panel start address, a sign-in hand-off
// address with a long return path, launcher pages, long queries, and relative references
// resolved against the panel. Prints the rates; never fails.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orvak/url/pattern.hpp"
#include "orvak/url/url.hpp"

namespace {

std::string long_next() {
  std::string next = "%2Fapp%2Fdictionary%3Fstandalone%3D1%26sv%3D1.0.0.15%26q%3D";
  for (int i = 0; i < 40; ++i) next += "word" + std::to_string(i) + "%2B";
  return next;
}

const std::vector<std::string>& absolute_corpus() {
  static const std::vector<std::string> corpus = {
      "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15",
      "https://app.orvak.io/api/sso/session?ticket=tk_9f8e7d6c5b4a3f2e1d0c9b8a7f6e5d4c&next=" +
          long_next(),
      "https://app.orvak.io/",
      "https://app.orvak.io/home",
      "https://app.orvak.io/index.html",
      "https://app.orvak.io/app/trevan?lang=de&theme=dark#launcher",
      "https://tolo.orvak.io/app/games/orvak-game?seat=2&token=abcdef0123456789",
      "https://app.orvak.io/app/dictionary/word/1?highlight=%C3%BCber&from=search&page=3",
      "https://app.orvak.io/search?q=" + std::string(600, 'a') + "&lang=en&limit=50&offset=100",
      "HTTPS://App.Orvak.IO:443/app/Dictionary/./word/../entry?x=1#Top",
      "https://bücher.orvak.io/app/dictionary",
      "http://127.0.0.1:8080/app/dictionary?standalone=1",
  };
  return corpus;
}

void BM_ParseAbsolute(benchmark::State& state) {
  const auto& corpus = absolute_corpus();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& input : corpus) {
      auto url = orvak::url::parse(input);
      benchmark::DoNotOptimize(url);
      bytes += input.size();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ParseAbsolute);

void BM_ParseRelativeToPanel(benchmark::State& state) {
  const auto base =
      orvak::url::parse("https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15");
  const std::vector<std::string> corpus = {"/app/dictionary/word/1", "../home",
                                           "?standalone=1",          "#entry-2",
                                           "//tolo.orvak.io/app",    "word/2?x=%20y"};
  for (auto _ : state) {
    for (const auto& input : corpus) {
      auto url = orvak::url::parse(input, &*base);
      benchmark::DoNotOptimize(url);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
}
BENCHMARK(BM_ParseRelativeToPanel);

// The origin grant check that runs on every command call: parse the caller's page URL and
// match it against the three origin patterns.
void BM_ParseAndMatchOrigins(benchmark::State& state) {
  const std::vector<orvak::url::UrlPattern> patterns = {
      *orvak::url::UrlPattern::compile("https://app.orvak.io"),
      *orvak::url::UrlPattern::compile("https://tolo.orvak.io"),
      *orvak::url::UrlPattern::compile("https://*.orvak.io"),
  };
  const std::string page = "https://www.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15";
  for (auto _ : state) {
    const auto url = orvak::url::parse(page);
    bool any = false;
    for (const auto& p : patterns) any = any || p.matches(*url);
    benchmark::DoNotOptimize(any);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseAndMatchOrigins);

}  // namespace
