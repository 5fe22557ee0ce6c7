/*
 * Checks the trimming of Unicode white space, the strict UTF-8 check, and a secret string that
 * must keep its content while growing and give it up when moved or cleared.
 */
#include "orvak/signin/text.hpp"

#include <gtest/gtest.h>

#include "orvak/signin/secret_string.hpp"

using namespace orvak::signin;

TEST(UnicodeTrim, WhiteSpaceProperty) {
  const std::pair<std::string, std::string> cases[] = {
      {" \t\n\v\f\r a b \r\n", "a b"},
      {"\xC2\x85\xC2\xA0x\xE1\x9A\x80", "x"},  // U+0085, U+00A0, U+1680
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},      // U+200B is not White_Space
      {"\xE3\x80\x80\xE2\x80\xAF", ""},        // U+3000, U+202F
      {"\xff x \xff", "\xff x \xff"},          // invalid bytes stop trimming
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(trim_unicode_whitespace(in), out) << in;
  EXPECT_TRUE(is_valid_utf8("a\xC3\xA9\xF0\x9F\x98\x80"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(is_valid_utf8("\xE2\x80"));          // cut short
}

TEST(SecretStringTest, GrowsMovesAndClears) {
  SecretString s("abc");
  for (int i = 0; i < 100; ++i) s.append("0123456789");
  // Three bytes at the start plus 100 times 10. The start is checked too, since growth has to
  // carry the old bytes over.
  EXPECT_EQ(s.size(), 1003u);
  EXPECT_EQ(s.view().substr(0, 5), "abc01");
  SecretString moved(std::move(s));
  // A standard string promises no particular state after a move; this type must be left empty.
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(moved.size(), 1003u);
  moved.clear();
  EXPECT_TRUE(moved.empty());
}
