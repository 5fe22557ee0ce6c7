#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvak/base64/groups.hpp"

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// One group at a time, by the definition.
struct Decoded {
  std::size_t taken = 0;
  std::vector<std::uint8_t> bytes;
};

Decoded plain_decode(std::string_view text) {
  Decoded d;
  for (; d.taken + 4 <= text.size(); d.taken += 4) {
    std::uint32_t group = 0;
    bool ok = true;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto at = alphabet.find(text[d.taken + k]);
      ok = ok && at != std::string_view::npos;
      group = group << 6 | static_cast<std::uint32_t>(ok ? at : 0);
    }
    if (!ok) break;
    for (int shift : {16, 8, 0}) d.bytes.push_back(static_cast<std::uint8_t>(group >> shift));
  }
  return d;
}

// The decoder on an exact-size copy and into an exact-size buffer, so that the sanitizers see
// any read or write past either end.
Decoded fast_decode(std::string_view text) {
  std::vector<char> in(text.begin(), text.end());
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  Decoded d;
  d.taken = orvak::base64::decode_groups(std::string_view(in.data(), in.size()), out.data());
  d.bytes.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(d.taken / 4 * 3));
  return d;
}

// Every alphabet character in every position of a group, over a long run.
std::string alphabet_run(std::size_t length, std::size_t seed) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += alphabet[(i * 37 + seed * 11 + i / 64) % 64];
  return text;
}

void expect_same(std::string_view text, const std::string& label) {
  const Decoded want = plain_decode(text);
  const Decoded got = fast_decode(text);
  EXPECT_EQ(got.taken, want.taken) << label;
  EXPECT_EQ(got.bytes, want.bytes) << label;
}

TEST(Base64Groups, EveryLengthOfPlainText) {
  for (std::size_t length = 0; length <= 300; ++length) {
    expect_same(alphabet_run(length, length), "length " + std::to_string(length));
  }
}

// Any byte outside the alphabet, wherever it stands in a long run, stops the decoding before its
// group and not one group later or earlier.
TEST(Base64Groups, EveryByteInEveryPosition) {
  const std::string run = alphabet_run(160, 3);
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < run.size(); ++at) {
      std::string text = run;
      text[at] = static_cast<char>(byte);
      const Decoded want = plain_decode(text);
      const Decoded got = fast_decode(text);
      ASSERT_EQ(got.taken, want.taken) << "byte " << byte << " at " << at;
      ASSERT_EQ(got.bytes, want.bytes) << "byte " << byte << " at " << at;
    }
  }
}

TEST(Base64Groups, LongRunsOfEveryValue) {
  // All 64 values in each of the four places of a group, in runs long enough for the wide path.
  for (std::size_t seed = 0; seed < 64; ++seed) {
    std::string text;
    for (std::size_t i = 0; i < 1024; ++i) text += alphabet[(seed + i * (i % 4 + 1)) % 64];
    expect_same(text, "seed " + std::to_string(seed));
  }
}

}  // namespace
