/*
 * Tests the base64 decoder on small hand-written texts, on a longer text with and without line
 * breaks, and on the memory it reserves. The longer text comes from the test encoder, so the two
 * must agree on the standard alphabet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base64_encode.hpp"
#include "update/base64.hpp"

namespace orvak::app {
namespace {

// Returns the bytes as a string so that a table row can compare them whole, NUL bytes included.
std::optional<std::string> decode(std::string_view text) {
  // An exact-size copy lets the sanitizers catch any read past the end.
  auto copy = std::make_unique<char[]>(text.size());
  std::copy(text.begin(), text.end(), copy.get());
  const auto bytes = decode_base64(std::string_view(copy.get(), text.size()));
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

struct Case {
  const char* label;
  std::string text;
  std::optional<std::string> bytes;
};

TEST(DecodeBase64, Table) {
  // Decoding stops at the first "=", so "!!" after it is harmless while "QQ!" fails. Bits that do
  // not fill a byte are dropped: "Q" holds six and gives nothing, and "QR" holds twelve and gives
  // "A" without its last four.
  const Case cases[] = {
      {"padded one byte", "QQ==", "A"},
      {"unpadded one byte", "QQ", "A"},
      {"anything after the first =", "QQ==!!", "A"},
      {"= ends even mid-group", "QUJD=QUJD", "ABC"},
      {"bad sign", "QQ!", std::nullopt},
      {"lone character", "Q", ""},
      {"empty", "", ""},
      {"only whitespace", " \t\r\n", ""},
      {"url-safe minus", "a-b=", std::nullopt},
      {"url-safe underscore", "a_b=", std::nullopt},
      {"whitespace anywhere", " Q\tU\rJ\nD ", "ABC"},
      {"three characters", "QUI", "AB"},
      {"plus and slash", "+/+/", "\xfb\xff\xbf"},
      {"zero bytes", "AAAA", std::string(3, '\0')},
      {"form feed", "QQ\f", std::nullopt},
      {"NUL", std::string("QQ\0", 3), std::nullopt},
      {"non-ascii", "QQ\xC3\xA9", std::nullopt},
      {"leftover bits dropped", "QR", "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.label;
}

TEST(DecodeBase64, LineBreaksEvery76Characters) {
  std::string bytes;
  // Since 7 is odd, the values run through all 256 bytes before they repeat. 1000 is one more than
  // a multiple of three, so the text also ends in padding.
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i * 7 + 3));
  const std::string plain = test::encode_base64(bytes);
  std::string wrapped;
  for (std::size_t i = 0; i < plain.size(); i += 76) wrapped += plain.substr(i, 76) + "\r\n";
  EXPECT_EQ(decode(plain), bytes);
  EXPECT_EQ(decode(wrapped), bytes);
}

TEST(DecodeBase64, ReservesThreeBytesPerFourCharactersPlusThree) {
  const std::string text(4000, 'A');
  const auto bytes = decode_base64(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 3000u);
  // 4000 / 4 * 3 + 3 is 3003. An exact capacity shows that the buffer was reserved once and did
  // not grow while decoding.
  EXPECT_EQ(bytes->capacity(), 3003u);
}

}  // namespace
}  // namespace orvak::app
