// The call parser gives what the general JSON parser gives, long string values included.
#include "ipc_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvak::shell::detail {
namespace {

using nlohmann::json;

// The false turns exceptions off, so malformed text comes back as a discarded value that the tests
// can compare.
json reference(const std::string& text) {
  return json::parse(text, nullptr, false);
}

TEST(ParseIpcJson, SameAsTheGeneralParser) {
  // Every case below carries this 5000-byte run, as a key or inside a string value.
  const std::string longest(5000, 'Q');
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"chunk call", R"({"cmd":"c","args":{"data":")" + longest + R"("}})"},
      {"two long values", R"({"a":")" + longest + R"(","b":[")" + longest + "x\"]}"},
      {"long key stays a key", R"({")" + longest + R"(":1})"},
      {"long key before blanks", "{\"" + longest + "\" \n\t: \"" + longest + "\"}"},
      {"escape inside", R"({"a":")" + longest + R"(\n"})"},
      {"unicode escape", R"({"a":")" + longest + R"(\u00e9"})"},
      {"non-ascii inside", "{\"a\":\"" + longest + "\xC3\xA9\"}"},
      {"duplicate keys", R"({"a":")" + longest + R"(","a":"y"})"},
      {"long top-level string", "\"" + longest + "\""},
      {"numbers keep their kind",
       R"({"a":")" + longest + R"(","u":18446744073709551615,"n":-1,"f":1.5})"},
      {"a lookalike of a stand-in", R"({"a":"ipc-lifted-0","b":")" + longest + "\"}"},
      {"unterminated", R"({"a":")" + longest},
      {"trailing garbage", R"({"a":")" + longest + R"("} x)"},
      {"control byte", "{\"a\":\"" + longest + "\x01\"}"},
      {"invalid utf-8", "{\"a\":\"" + longest + "\xFF\"}"},
      {"missing comma", R"({"a":")" + longest + R"(" "b":1})"},
      {"value where a key goes", R"({")" + longest + R"("})"},
  };
  for (const auto& c : cases) {
    const json expected = reference(c.text);
    const json got = parse_ipc_json(c.text);
    // Both parsers have to agree on refusal first; the text is compared only when the reference
    // accepted it.
    EXPECT_EQ(got.is_discarded(), expected.is_discarded()) << c.label;
    if (!expected.is_discarded()) {
      // Dumps are stricter than json equality, which takes 1 and 1.0 as equal; the dump also shows
      // whether 18446744073709551615 stayed an unsigned integer.
      EXPECT_EQ(got.dump(), expected.dump()) << c.label;
    }
  }
}

TEST(ParseIpcJson, LiftsEvenShortValuesWhenAskedTo) {
  const std::string text = R"({"a":"x","b":["yy",{"c":"zzz"}],"k":"","d":"w\"w"})";
  // The second argument of 1 brings values as short as "x" into the path for long ones. The text
  // mixes nesting in an array and an object, an empty string and an escaped quote, and the result
  // still has to match the reference.
  EXPECT_EQ(parse_ipc_json(text, 1).dump(), reference(text).dump());
}

}  // namespace
}  // namespace orvak::shell::detail
