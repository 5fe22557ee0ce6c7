// Parses arbitrary bytes with and without a base. Whatever parses must serialize to an address
// that parses back to itself: parse(href).href == href.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvak/url/pattern.hpp"
#include "orvak/url/url.hpp"

namespace {

// Parsing the href again must succeed before its value is read, so the checks run in this order.
// The origin gets a check of its own, beside the href.
void check_reparse(const orvak::url::Url& url) {
  const auto again = orvak::url::parse(url.href());
  if (!again) {
    std::fprintf(stderr, "href does not parse again: %s (%s)\n", url.href().c_str(),
                 again.error().what.c_str());
    std::abort();
  }
  if (again->href() != url.href()) {
    std::fprintf(stderr, "href changes on reparse: %s -> %s\n", url.href().c_str(),
                 again->href().c_str());
    std::abort();
  }
  if (again->origin() != url.origin()) {
    std::fprintf(stderr, "origin changes on reparse: %s\n", url.href().c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The provider takes the flag from the end of the data and the strings from the front. The input
  // is read last because it uses up whatever is left.
  FuzzedDataProvider provider(data, size);
  const bool with_base = provider.ConsumeBool();
  const std::string base_text = with_base ? provider.ConsumeRandomLengthString(256) : "";
  const std::string input = provider.ConsumeRemainingBytesAsString();

  if (const auto url = orvak::url::parse(input)) {
    check_reparse(*url);
    // The match result is dropped: compiling and matching only have to get through without
    // crashing.
    if (const auto pattern = orvak::url::UrlPattern::compile(input)) (void)pattern->matches(*url);
  }
  if (with_base) {
    if (const auto base = orvak::url::parse(base_text)) {
      check_reparse(*base);
      // Relative input can fail alone yet parse here, so it is tried again against the base.
      if (const auto url = orvak::url::parse(input, &*base)) check_reparse(*url);
    }
  }
  return 0;
}
