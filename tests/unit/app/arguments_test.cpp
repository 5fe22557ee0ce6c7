/*
 * Checks how ArgumentReader turns the JSON arguments of a command into typed values or an error
 * text. A reader holds the command's name, which goes into the errors, and a pointer to the
 * arguments, where null stands for a bytes payload. The required reader fails on an absent key or
 * a null, while the optional readers take both as no value. A value of the wrong type is an error
 * for either kind. Whole texts are compared in many places, so a change of wording breaks these
 * tests.
 */
#include "orvak/app/arguments.hpp"

#include <gtest/gtest.h>

namespace orvak::app {
namespace {

using nlohmann::json;

// A null counts as present, so the required reader reports a wrong type and not a missing key.
// Keys that are not asked for, such as "extra", cause no error.
TEST(ArgumentReader, RequiredText) {
  const json args = {{"text", "hello"}, {"n", 3}, {"z", nullptr}, {"extra", true}};
  const ArgumentReader reader("tts_speak", &args);
  EXPECT_EQ(reader.required_text("text"), "hello");
  EXPECT_EQ(reader.required_text("missing").error(),
            "invalid args `missing` for command `tts_speak`: "
            "command tts_speak missing required key missing");
  EXPECT_EQ(
      reader.required_text("n").error(),
      "invalid args `n` for command `tts_speak`: invalid type: integer `3`, expected a string");
  EXPECT_EQ(reader.required_text("z").error(),
            "invalid args `z` for command `tts_speak`: invalid type: null, expected a string");
}

TEST(ArgumentReader, MissingKeyText) {
  const json args = json::object();
  EXPECT_EQ(ArgumentReader("tts_speak", &args).required_text("text").error(),
            "invalid args `text` for command `tts_speak`: "
            "command tts_speak missing required key text");
}

// The readers must succeed with an empty value here. An error result does not compare equal to
// std::nullopt, so these lines also rule out a failure.
TEST(ArgumentReader, OptionalAbsentOrNullIsNothing) {
  const json args = {{"lang", nullptr}, {"rate", nullptr}, {"total", nullptr}};
  const ArgumentReader reader("x", &args);
  for (const char* key : {"lang", "absent"}) {
    EXPECT_EQ(reader.optional_text(key), std::nullopt) << key;
    EXPECT_EQ(reader.optional_u64(key), std::nullopt) << key;
    EXPECT_EQ(reader.optional_f32(key), std::nullopt) << key;
    EXPECT_EQ(reader.optional_f64(key), std::nullopt) << key;
  }
}

TEST(ArgumentReader, OptionalValues) {
  const json args = json::parse(R"({"s":"fa-IR","i":7,"big":18446744073709551615,"f":1.5,
                                    "neg":-1,"frac":2.5,"huge":1e300})");
  const ArgumentReader r("orvak_update_begin", &args);
  EXPECT_EQ(r.optional_text("s"), "fa-IR");
  EXPECT_EQ(r.optional_u64("i"), 7u);
  // The largest unsigned 64-bit value has to come through exactly; a detour through a double would
  // round it up to 2^64.
  EXPECT_EQ(r.optional_u64("big"), 18446744073709551615u);
  // Integers are accepted where a floating-point number is asked for, but optional_u64 does not
  // accept the reverse.
  EXPECT_EQ(r.optional_f32("i"), 7.0f);
  EXPECT_EQ(r.optional_f32("f"), 1.5f);
  EXPECT_EQ(r.optional_f64("f"), 1.5);
  // A double cannot hold 2^64 - 1. The literal and the converted value both round to 2^64, which
  // is why they compare equal.
  EXPECT_EQ(r.optional_f64("big"), 18446744073709551615.0);
  EXPECT_EQ(r.optional_f64("neg"), -1.0);
}

// optional_u64 goes by the JSON type and not by the numeric value: 3.0 and 1e3 are whole numbers
// but parse as floating point, so both are refused. A -1 is an integer but negative, and the
// string "5" is not converted.
TEST(ArgumentReader, WrongTypesFailWithKeyAndCommand) {
  const json args = json::parse(R"({"total":-1,"frac":2.5,"huge":1e300,"s":"5","b":true,
                                    "a":[1],"o":{},"whole":3.0,"exp":1e3})");
  const ArgumentReader r("orvak_update_begin", &args);
  const std::string prefix = "invalid args `total` for command `orvak_update_begin`: ";
  EXPECT_EQ(
      r.optional_u64("total").error(),
      prefix + "invalid type: integer `-1`, expected a non-negative integer of at most 64 bits");
  EXPECT_EQ(r.optional_u64("whole").error(),
            "invalid args `whole` for command `orvak_update_begin`: invalid type: floating point "
            "`3.0`, expected a non-negative integer of at most 64 bits");
  // Only the start of the text is checked for these keys, because the rest depends on the type and
  // value found.
  for (const char* key : {"frac", "huge", "s", "b", "a", "o", "exp"}) {
    const auto result = r.optional_u64(key);
    ASSERT_FALSE(result.has_value()) << key;
    EXPECT_TRUE(result.error().starts_with(std::string("invalid args `") + key +
                                           "` for command `orvak_update_begin`: invalid type: "))
        << result.error();
  }
  // The found value is shown by kind: numbers and booleans in backticks, strings in double quotes,
  // and arrays and objects only as "sequence" and "map", without their content.
  EXPECT_EQ(r.optional_text("b").error(),
            "invalid args `b` for command `orvak_update_begin`: invalid type: boolean `true`, "
            "expected a string");
  EXPECT_EQ(r.optional_f32("s").error(),
            "invalid args `s` for command `orvak_update_begin`: invalid type: string \"5\", "
            "expected a number");
  EXPECT_EQ(r.optional_f64("a").error(),
            "invalid args `a` for command `orvak_update_begin`: invalid type: sequence, "
            "expected a number");
  EXPECT_EQ(r.optional_text("o").error(),
            "invalid args `o` for command `orvak_update_begin`: invalid type: map, "
            "expected a string");
}

// Without JSON arguments there is no key to look for, so the optional readers must fail as well
// and not report an absent value.
TEST(ArgumentReader, BytesPayloadFailsEveryReader) {
  const ArgumentReader r("orvak_update_chunk", nullptr);
  const std::string expected =
      "invalid args `data` for command `orvak_update_chunk`: command orvak_update_chunk expected "
      "a value for key data but the IPC call used a bytes payload";
  EXPECT_EQ(r.required_text("data").error(), expected);
  EXPECT_EQ(r.optional_text("data").error(), expected);
  EXPECT_EQ(r.optional_u64("data").error(), expected);
  EXPECT_EQ(r.optional_f32("data").error(), expected);
  EXPECT_EQ(r.optional_f64("data").error(), expected);
}

// The array contains the string "text", which must not be taken for a key. Unlike a bytes payload,
// a JSON value that is not an object acts like an empty object.
TEST(ArgumentReader, ArgumentsThatAreNotAnObjectHaveNoKeys) {
  const json args = json::array({"text"});
  const ArgumentReader r("tts_speak", &args);
  EXPECT_EQ(r.optional_text("text"), std::nullopt);
  EXPECT_EQ(
      r.required_text("text").error(),
      "invalid args `text` for command `tts_speak`: command tts_speak missing required key text");
}

}  // namespace
}  // namespace orvak::app
