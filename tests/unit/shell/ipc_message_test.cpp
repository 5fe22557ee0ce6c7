#include "ipc_message.hpp"

#include <gtest/gtest.h>

namespace orvak::shell::detail {
namespace {

TEST(IpcMessage, ReadsNameArgumentsAndAddress) {
  auto m = parse_ipc_message("https://a.test/p", R"({"cmd":"tts_speak","args":{"text":"x"}})");
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->cmd, "tts_speak");
  EXPECT_EQ(m->url, "https://a.test/p");
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(m->args));
  EXPECT_EQ(std::get<nlohmann::json>(m->args), nlohmann::json({{"text", "x"}}));
}

TEST(IpcMessage, MissingOrNullArgumentsAreAnEmptyObject) {
  for (const char* text : {R"({"cmd":"c"})", R"({"cmd":"c","args":null})"}) {
    auto m = parse_ipc_message("u", text);
    ASSERT_TRUE(m) << text;
    EXPECT_EQ(std::get<nlohmann::json>(m->args), nlohmann::json::object()) << text;
  }
}

TEST(IpcMessage, BytesPayloadIsDecoded) {
  auto m = parse_ipc_message("u", R"({"cmd":"c","bytes":"QUJD","args":{"a":1}})");
  ASSERT_TRUE(m);
  ASSERT_TRUE(std::holds_alternative<Bytes>(m->args));
  EXPECT_EQ(std::get<Bytes>(m->args), (Bytes{'A', 'B', 'C'}));
}

// The address is the relay's own; a "url" key inside the call changes nothing.
TEST(IpcMessage, TheAddressComesFromTheRelayOnly) {
  auto m =
      parse_ipc_message("orvak://localhost/index.html", R"({"cmd":"c","url":"https://x.test/"})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->url, "orvak://localhost/index.html");
  auto empty = parse_ipc_message("", R"({"cmd":"c"})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->url, "");
}

TEST(IpcMessage, MalformedMessagesAreRefused) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"not json", "{"},
      {"not an object", "[1,2]"},
      {"no name", "{}"},
      {"name not text", R"({"cmd":5})"},
      {"address and call in one text",
       "u\n"
       R"({"cmd":"c"})"},
      {"bytes not text", R"({"cmd":"c","bytes":[1]})"},
      {"bytes not base64", R"({"cmd":"c","bytes":"Q!=="})"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    auto m = parse_ipc_message("u", c.text);
    ASSERT_FALSE(m) << c.name;
    EXPECT_TRUE(m.error().starts_with("malformed call")) << c.name << ": " << m.error();
  }
}

TEST(Base64, DecodesStandardAlphabetWithPadding) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {{"", ""}, {"QQ==", "A"}, {"QUI=", "AB"}, {"QUJD", "ABC"}, {"+/+/", "\xfb\xff\xbf"}};
  for (const auto& c : cases) {
    auto b = decode_base64(c.in);
    ASSERT_TRUE(b) << c.in;
    EXPECT_EQ(std::string(b->begin(), b->end()), c.out) << c.in;
  }
}

TEST(Base64, RefusesWhatIsNotStandardBase64) {
  for (const char* in : {"QQ", "Q===", "QQ=A", "-_-_", "QU JD", "=QQQ"})
    EXPECT_FALSE(decode_base64(in)) << in;
}

}  // namespace
}  // namespace orvak::shell::detail
