// The fast path against the full state machine: wherever the fast path answers, the state
// machine must answer the same Url, with or without a base. Most inputs start with a scheme and
// "//" so that the fuzzer spends its time where the fast path has something to decide.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fast_path.hpp"
#include "orvak/url/url.hpp"
#include "parser.hpp"

namespace {

constexpr const char* prefixes[] = {"",       "https://", "http://",   "HtTpS://",
                                    "wss://", "ftp://",   "file://",   "foo://",
                                    "https:", "https:/",  "https://a", "https://xn--"};

constexpr const char* bases[] = {nullptr, "https://app.orvak.io/app/dictionary?x=1", "file:///C:/a",
                                 "about:blank", "foo://h/p"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string input =
      provider.PickValueInArray(prefixes) + provider.ConsumeRemainingBytesAsString();
  const auto fast = orvak::url::FastPath::parse(input);
  if (!fast) return 0;
  for (const char* base_text : bases) {
    std::optional<orvak::url::Url> base;
    if (base_text) base = orvak::url::parse(base_text).value();
    const auto full = orvak::url::detail::parse_with_state_machine(input, base ? &*base : nullptr);
    if (!full) {
      std::fprintf(stderr, "fast path answered %s where the state machine fails (%s)\n",
                   fast->href().c_str(), full.error().what.c_str());
      std::abort();
    }
    if (!(*full == *fast)) {
      std::fprintf(stderr, "fast path %s, state machine %s (base %s)\n", fast->href().c_str(),
                   full->href().c_str(), base_text ? base_text : "none");
      std::abort();
    }
  }
  return 0;
}
