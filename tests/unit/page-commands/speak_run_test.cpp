#include "speech/speak_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvak::app::speech {
namespace {

TEST(SpeakRun, RateTable) {
  struct Case {
    float rate;
    const char* expected;
  };
  const Case cases[] = {
      {1.0f, "0"},   {0.5f, "-50"},   {1.5f, "50"},   {1.25f, "25"},   {2.0f, "100"},
      {7.0f, "100"}, {0.1f, "-90"},   {0.0f, "-90"},  {-3.0f, "-90"},  {0.994f, "-1"},
      {1.005f, "0"}, {1.999f, "100"}, {1e30f, "100"}, {-1e30f, "-90"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rate_argument(c.rate), c.expected) << "rate " << c.rate;
  }
}

TEST(SpeakRun, RateIsComputedInSinglePrecision) {
  // In float arithmetic 0.425 scales to exactly -57.5 and rounds away from zero, 0.475 to
  // -52.4999962; in double precision both would land one step the other way (-57, -53).
  EXPECT_EQ(rate_argument(0.425f), "-58");
  EXPECT_EQ(rate_argument(0.475f), "-52");
}

TEST(SpeakRun, LanguageCut) {
  EXPECT_EQ(language_argument("fa-IR"), "fa");
  EXPECT_EQ(language_argument("en_US"), "en");
  EXPECT_EQ(language_argument("de"), "de");
  EXPECT_EQ(language_argument(""), "");
  EXPECT_EQ(language_argument("-x"), "");
  EXPECT_EQ(language_argument("_x-y"), "");
  EXPECT_EQ(language_argument("zh_Hant-TW"), "zh");
}

TEST(SpeakRun, ArgumentsWithAndWithoutLanguage) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(speak_arguments("salam", "fa-IR", 0.5f),
            (Args{"-r", "-50", "-l", "fa", "--", "salam"}));
  EXPECT_EQ(speak_arguments("salam", std::nullopt, std::nullopt), (Args{"-r", "0", "--", "salam"}));
  EXPECT_EQ(speak_arguments("salam", "", 1.0f), (Args{"-r", "0", "-l", "", "--", "salam"}));
  // A text that looks like an option comes after the end-of-options marker.
  EXPECT_EQ(speak_arguments("-C --help", std::nullopt, 2.0f),
            (Args{"-r", "100", "--", "-C --help"}));
  // White space around the text is passed on as it is.
  EXPECT_EQ(speak_arguments("  hi\n", std::nullopt, std::nullopt),
            (Args{"-r", "0", "--", "  hi\n"}));
}

TEST(SpeakRun, TextCutAt400CodePoints) {
  const std::string a500(500, 'a');
  EXPECT_EQ(speak_arguments(a500, std::nullopt, std::nullopt)->back(), std::string(400, 'a'));

  std::string emoji400;  // 400 characters of 4 bytes each
  for (int i = 0; i < 400; ++i) emoji400 += "\xF0\x9F\x98\x80";
  EXPECT_EQ(speak_arguments(emoji400, std::nullopt, std::nullopt)->back(), emoji400);
  EXPECT_EQ(speak_arguments(emoji400 + "\xD8\xA7", std::nullopt, std::nullopt)->back(), emoji400);

  std::string persian401;
  for (int i = 0; i < 401; ++i) persian401 += "\xD8\xA7";  // alef, 2 bytes
  EXPECT_EQ(first_code_points(persian401, 400).size(), 800u);
}

TEST(SpeakRun, BlankTextsSayNothing) {
  EXPECT_FALSE(speak_arguments("", "fa", 1.0f));
  EXPECT_FALSE(speak_arguments(" \t\r\n\v\f", std::nullopt, std::nullopt));
  // No-break, ideographic and line separator spaces are White_Space too.
  EXPECT_FALSE(
      speak_arguments("\xC2\xA0\xE3\x80\x80\xE2\x80\xA8\xE2\x80\x89", std::nullopt, std::nullopt));
  // Only the first 400 code points count: 400 blanks and then a word is blank.
  EXPECT_FALSE(speak_arguments(std::string(400, ' ') + "word", std::nullopt, std::nullopt));
  // A zero-width space is not White_Space.
  EXPECT_TRUE(speak_arguments("\xE2\x80\x8B", std::nullopt, std::nullopt));
}

TEST(SpeakRun, MalformedBytesAreCountedNotOverread) {
  EXPECT_EQ(first_code_points("\xF0\x9F", 1), "\xF0");
  EXPECT_EQ(first_code_points("\xF0\x9F", 5), "\xF0\x9F");
  EXPECT_FALSE(is_blank("\xFF"));
}

}  // namespace
}  // namespace orvak::app::speech
