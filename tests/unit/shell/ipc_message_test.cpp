/*
 * Checks the reading of a call message: an address line, a line with the command name as a JSON
 * string, then the body. split_message, read_call_head and read_call_body each take what the step
 * before left over, and read_all chains them and stops at the first error. The body is JSON, or
 * base64 bytes after a "*". The Base64 tests check the decoder by itself.
 */
#include "ipc_message.hpp"

#include <gtest/gtest.h>

namespace orvak::shell::detail {
namespace {

// The whole read as the shell makes it, check left out: address, head, body.
struct Read {
  std::string url, cmd;
  Payload args;
};
// Each stage returns an expected, and its error is passed on unchanged, so a test sees the text of
// the stage that failed.
std::expected<Read, std::string> read_all(std::string_view message) {
  auto parts = split_message(message);
  if (!parts) return std::unexpected(parts.error());
  auto head = read_call_head(parts->second);
  if (!head) return std::unexpected(head.error());
  auto args = read_call_body(head->body);
  if (!args) return std::unexpected(args.error());
  return Read{std::string(parts->first), head->cmd, std::move(*args)};
}

TEST(IpcMessage, ReadsAddressNameAndArguments) {
  auto m =
      read_all("https://a.test/p\n\"tts_speak\"\n{\"text\":\"x\",\"url\":\"https://b.test/\"}");
  ASSERT_TRUE(m) << m.error();
  // The address is the relay's own; a "url" key inside the call changes nothing.
  EXPECT_EQ(m->url, "https://a.test/p");
  EXPECT_EQ(m->cmd, "tts_speak");
  EXPECT_EQ(std::get<nlohmann::json>(m->args),
            nlohmann::json({{"text", "x"}, {"url", "https://b.test/"}}));
  // An empty address line is accepted; the line feed that ends it is still required.
  auto empty = read_all("\n\"c\"\n{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->url, "");
}

TEST(IpcMessage, NamesAreJsonStrings) {
  struct Case {
    const char* line;
    std::string cmd;
  } cases[] = {{R"("plugin:window|title")", "plugin:window|title"},
               {R"("a\nb")", "a\nb"},  // a line feed inside the name cannot end it
               {R"("tts_speak\u0020")", "tts_speak "},
               {"\"\xC3\xA9\"", "\xC3\xA9"},
               {R"("")", ""}};
  for (const auto& c : cases) {
    // The line feed added here ends the name. The one in "a\nb" is a backslash and an n in the raw
    // text, and becomes a real line feed only when the string is decoded.
    const std::string call = std::string(c.line) + "\n{}";
    auto head = read_call_head(call);
    ASSERT_TRUE(head) << c.line << ": " << head.error();
    EXPECT_EQ(head->cmd, c.cmd) << c.line;
    EXPECT_EQ(head->body, "{}") << c.line;
  }
}

// The head is read without a look at the body: a body that is no call at all still gives the
// name, and the list can refuse it before anything else happens.
TEST(IpcMessage, TheHeadLeavesTheBodyUnread) {
  auto head = read_call_head("\"not_allowed\"\n*not base64 {[");
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(head->cmd, "not_allowed");
  EXPECT_EQ(head->body, "*not base64 {[");
}

TEST(IpcMessage, BodiesAreJsonOrBase64Bytes) {
  auto bytes = read_call_body("*QUJD");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::get<Bytes>(*bytes), (Bytes{'A', 'B', 'C'}));
  // A lone "*" is a valid call with zero bytes, whereas a body with nothing in it is refused
  // further below.
  auto none = read_call_body("*");
  ASSERT_TRUE(none);
  EXPECT_TRUE(std::get<Bytes>(*none).empty());
  // null is read as an empty object, so both spellings give the same arguments.
  for (const char* empty : {"{}", "null"}) {
    auto args = read_call_body(empty);
    ASSERT_TRUE(args) << empty;
    EXPECT_EQ(std::get<nlohmann::json>(*args), nlohmann::json::object()) << empty;
  }
  auto list = read_call_body("[1,\"x\"]");
  ASSERT_TRUE(list);
  EXPECT_EQ(std::get<nlohmann::json>(*list), nlohmann::json({1, "x"}));
}

TEST(IpcMessage, MalformedMessagesAreRefused) {
  struct Case {
    const char* name;
    std::string message;
  } cases[] = {
      {"no address", "\"c\"\n{}"},
      {"empty", ""},
      {"no body", "u\n\"c\""},
      {"name not a string", "u\n7\n{}"},
      {"name not quoted", "u\nc\n{}"},
      {"name with trailing text", "u\n\"c\" \n{}"},
      {"name with a bad escape", "u\n\"c\\q\"\n{}"},
      {"name not utf-8", "u\n\"\xFF\"\n{}"},
      {"a lone quote", "u\n\"\n{}"},
      {"arguments not json", "u\n\"c\"\n{"},
      {"no arguments", "u\n\"c\"\n"},
      {"bytes not base64", "u\n\"c\"\n*Q!=="},
  };
  // In "no address" the name line is taken for the address, which leaves only {} for name and
  // body. Even a blank after the closing quote of the name is refused.
  for (const auto& c : cases) {
    auto m = read_all(c.message);
    ASSERT_FALSE(m) << c.name;
    EXPECT_TRUE(m.error().starts_with("malformed call")) << c.name << ": " << m.error();
  }
}

TEST(Base64, DecodesStandardAlphabetWithPadding) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {{"", ""},
               {"QQ==", "A"},
               {"QUI=", "AB"},
               {"QUJD", "ABC"},
               {"+/+/", "\xfb\xff\xbf"},
               {"QUJDRA==", "ABCD"},
               {"QUJDREU=", "ABCDE"},
               {"QUJDREVG", "ABCDEF"}};
  // "+/+/" covers the last two digits of the alphabet: 62, 63, 62, 63 in six bits each regroup to
  // fb ff bf.
  for (const auto& c : cases) {
    auto b = decode_base64(c.in);
    ASSERT_TRUE(b) << c.in;
    EXPECT_EQ(std::string(b->begin(), b->end()), c.out) << c.in;
  }
}

TEST(Base64, RefusesWhatIsNotStandardBase64) {
  // Refused are missing or surplus padding, padding before the end, the URL variant with - and _,
  // blanks and other characters.
  for (const char* in : {"QQ", "Q===", "QQ=A", "-_-_", "QU JD", "=QQQ", "QUJD=QQQ", "QUJDQQ!="})
    EXPECT_FALSE(decode_base64(in)) << in;
}

}  // namespace
}  // namespace orvak::shell::detail
