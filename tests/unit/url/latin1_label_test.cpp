// Labels of ASCII and Latin-1 letters are turned into their ASCII form without libidn2; for
// every Latin-1 code point, alone and among ASCII letters, digits and upper case, the answer
// must be libidn2's, and the code points and shapes outside that set must be left to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.hpp"
#include "utf8.hpp"

namespace {

using orvak::url::detail::append_utf8;
using orvak::url::detail::idna_lookup_label;
using orvak::url::detail::latin1_label_to_ascii;

std::string utf8(std::u32string_view code_points) {
  std::string out;
  for (const char32_t cp : code_points) append_utf8(out, cp);
  return out;
}

TEST(Latin1Label, AgreesWithLibidn2ForEveryLatin1CodePoint) {
  for (char32_t cp = 0xA0; cp <= 0xFF; ++cp) {
    const bool letter = cp >= 0xC0 && cp != 0xD7 && cp != 0xF7;
    const std::vector<std::u32string> labels = {
        {cp}, {U'a', cp, U'b'}, {U'X', cp, cp, U'9'}, {U'0', U'Q', cp}, {cp, U'z', cp}};
    for (const auto& label : labels) {
      const auto text = utf8(label);
      const auto ours = latin1_label_to_ascii(text);
      EXPECT_EQ(ours.has_value(), letter) << "U+" << std::hex << static_cast<unsigned>(cp);
      if (!ours) continue;
      const auto reference = idna_lookup_label(text);
      ASSERT_TRUE(reference) << text << ": " << reference.error();
      EXPECT_EQ(*ours, *reference) << text;
    }
  }
}

TEST(Latin1Label, LeavesOtherLabelsToLibidn2) {
  const std::vector<std::string> labels = {
      "abc",                              // nothing to encode: the ASCII path's
      "b\xC3\xBC-cher",                   // hyphens follow IDNA2008's rules in libidn2
      "-\xC3\xBC",                        // a hyphen first
      "\xC4\x81",                         // U+0101, beyond Latin-1
      "u\xCC\x88",                        // u and a combining diaeresis: NFC composes them
      "\xC3\xBC_",                        // not a letter or digit
      std::string(63, 'a') + "\xC3\xBC",  // longer than any DNS label
  };
  for (const auto& label : labels) {
    EXPECT_FALSE(latin1_label_to_ascii(label)) << label;
  }
}

}  // namespace
