/*
 * Pins down the stored sign-in record: which values it accepts, the exact JSON it writes and the
 * forms it reads back. Both shared_record_new and parse_shared_record must refuse a bad user id or
 * token, so no route yields a record that breaks the bounds. Writing has one fixed form, while
 * reading also takes other member orders, a four-element array and unknown members.
 */
#include "orvak/signin/record.hpp"

#include <gtest/gtest.h>

using namespace orvak::signin;

namespace {
// Exactly 16 bytes, the shortest token accepted, so losing a single byte on the way makes a test
// fail.
const std::string token16 = "abcdefghij012345";
}

TEST(SharedRecordRules, UserIdAndTokenBounds) {
  struct Case {
    const char* name;
    std::string user_id, token;
    bool valid;
  };
  // A user id has 1 to 64 bytes and a token 16 to 4096, and each limit is tested on both sides.
  // The rows with a forbidden character in the token are longer than 16 bytes, so only the
  // character can be the cause of the refusal.
  const Case cases[] = {
      {"plain", "u_1", token16, true},
      {"user id of 64 bytes", std::string(64, 'a'), token16, true},
      {"user id of 65 bytes", std::string(65, 'a'), token16, false},
      {"empty user id", "", token16, false},
      {"user id with dot", "u.1", token16, false},
      {"user id with space", "u 1", token16, false},
      {"user id with dash", "u-1", token16, true},
      {"token of 15 bytes", "u", std::string(15, 'x'), false},
      {"token of 16 bytes", "u", std::string(16, 'x'), true},
      {"token of 4096 bytes", "u", std::string(4096, 'x'), true},
      {"token of 4097 bytes", "u", std::string(4097, 'x'), false},
      {"token with space", "u", "abcdefgh ijklmnop", false},
      {"token with percent", "u", "abcdefgh%ijklmnop", false},
      {"token with non-ASCII byte", "u", "abcdefgh\xc3\xa9ijklmnop", false},
      {"token with ~ / =", "u", "abc~def/ghi=jkl+m.n-o_p", true},
  };
  for (const auto& c : cases) {
    const auto record = shared_record_new(c.user_id, c.token);
    EXPECT_EQ(record.has_value(), c.valid) << c.name;
    if (record) {
      EXPECT_EQ(record->v(), 1);
      EXPECT_EQ(record->user_id(), c.user_id);
      EXPECT_EQ(record->refresh_token(), c.token);
    }
  }
  // The sense is inverted: a false result means that the characters are allowed, a true one that
  // something is wrong.
  EXPECT_FALSE(check_token_charset("AZaz09+-./=_~"));
  EXPECT_TRUE(check_token_charset("a b"));
}

TEST(SharedRecordJson, OneLineInOrder) {
  // The time is passed in here so that the text can be compared whole; shared_record_new below
  // takes it from the clock.
  const auto record = SharedRecord::make(1, "u_1", token16, -42);
  ASSERT_TRUE(record);
  EXPECT_EQ(shared_record_to_json(*record).view(),
            R"({"v":1,"user_id":"u_1","refresh_token":"abcdefghij012345","updated_at":-42})");
  const auto now = shared_record_new("u_1", token16);
  ASSERT_TRUE(now);
  EXPECT_GT(now->updated_at(), 0);
  const auto back = parse_shared_record(shared_record_to_json(*now).view());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->updated_at(), now->updated_at());
}

TEST(SharedRecordParse, Forms) {
  // The quotes are part of t, so it can be pasted in as a JSON string. Alone it is valid JSON of
  // the wrong type, which the "bare string" row uses.
  const std::string t = '"' + token16 + '"';
  struct Case {
    const char* name;
    std::string text;
    bool record;
  };
  // The array form goes by position: v, user_id, refresh_token, updated_at, with exactly four
  // elements. In the object form a known member given twice is refused even when both values
  // agree, while unknown ones may repeat. Numbers must be written as integers, so 1.0 and 5.0
  // fail, and a time of 9223372036854775808 is one past the signed 64-bit range. The deeply nested
  // row must still be read, so skipping an unknown member cannot cost a stack frame per level.
  const Case cases[] = {
      {"object in order", R"({"v":1,"user_id":"u","refresh_token":)" + t + R"(,"updated_at":5})",
       true},
      {"object in another order",
       R"({"updated_at":5,"refresh_token":)" + t + R"(,"user_id":"u","v":1})", true},
      {"array of four", R"([1,"u",)" + t + ",5]", true},
      {"white space around",
       " \t\r\n"
       R"([1,"u",)" +
           t + ",5]\n ",
       true},
      {"unknown member skipped",
       R"({"v":1,"x":{"y":[1,{"v":2}]},"user_id":"u","refresh_token":)" + t +
           R"(,"updated_at":5,"z":null})",
       true},
      {"unknown member twice",
       R"({"x":1,"x":2,"v":1,"user_id":"u","refresh_token":)" + t + R"(,"updated_at":5})", true},
      {"escapes decoded",
       R"({"v":1,"user_id":"\u0075","refresh_token":)" + t + R"(,"updated_at":5})", true},
      {"negative time", R"([1,"u",)" + t + ",-5]", true},
      {"largest time", R"([1,"u",)" + t + ",9223372036854775807]", true},
      {"time beyond 64 bits", R"([1,"u",)" + t + ",9223372036854775808]", false},
      {"time as float", R"([1,"u",)" + t + ",5.0]", false},
      {"v 2", R"({"v":2,"user_id":"u","refresh_token":)" + t + R"(,"updated_at":5})", false},
      {"v 1.0", R"({"v":1.0,"user_id":"u","refresh_token":)" + t + R"(,"updated_at":5})", false},
      {"v 256", R"([256,"u",)" + t + ",5]", false},
      {"v -1", R"([-1,"u",)" + t + ",5]", false},
      {"v as string", R"(["1","u",)" + t + ",5]", false},
      {"user_id twice",
       R"({"v":1,"user_id":"u","user_id":"u","refresh_token":)" + t + R"(,"updated_at":5})", false},
      {"member missing", R"({"v":1,"user_id":"u","refresh_token":)" + t + "}", false},
      {"array of three", R"([1,"u",)" + t + "]", false},
      {"array of five", R"([1,"u",)" + t + ",5,6]", false},
      {"nested array value", R"([1,["u"],)" + t + ",5]", false},
      {"user id as number", R"({"v":1,"user_id":7,"refresh_token":)" + t + R"(,"updated_at":5})",
       false},
      {"invalid user id", R"([1,"u.x",)" + t + ",5]", false},
      {"short token", R"([1,"u","short",5])", false},
      {"trailing text", R"([1,"u",)" + t + ",5] x", false},
      {"two values", R"([1,"u",)" + t + ",5][]", false},
      {"not JSON", "hello", false},
      {"bare string", t, false},
      {"null", "null", false},
      {"empty", "", false},
      {"comment", R"(/*c*/[1,"u",)" + t + ",5]", false},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       R"([1,"u",)" +
           t + ",5]",
       false},
      {"deeply nested unknown member",
       R"({"v":1,"user_id":"u","refresh_token":)" + t + R"(,"updated_at":5,"x":)" +
           std::string(200'000, '[') + std::string(200'000, ']') + "}",
       true},
  };
  for (const auto& c : cases) {
    // An exact-size copy lets the address sanitizer catch a read past the end.
    const auto copy = std::make_unique<char[]>(c.text.size());
    std::copy(c.text.begin(), c.text.end(), copy.get());
    // The copy has no NUL at its end, so the length must travel with the pointer. For the empty
    // row the pointer is valid but there is no byte to read.
    EXPECT_EQ(parse_shared_record({copy.get(), c.text.size()}).has_value(), c.record) << c.name;
  }
}
