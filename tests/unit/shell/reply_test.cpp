/*
 * Checks that a Reply answers its call exactly once, whatever its owner does with it. The fixture
 * builds replies whose callback appends to answers, and the tests compare that list after replies
 * were answered, dropped, moved or assigned over. They also fix how values, bytes and ready JSON
 * text are written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "main_thread.hpp"
#include "reply_state.hpp"

namespace orvak::shell::detail {
namespace {

struct Answer {
  bool ok;
  std::string text;
  bool operator==(const Answer&) const = default;
};

struct ReplyFixture : ::testing::Test {
  // The test's own thread stands as the main thread while a test runs; TearDown clears the id
  // again.
  void SetUp() override { main_thread_id = std::this_thread::get_id(); }
  void TearDown() override { main_thread_id = std::thread::id{}; }
  std::vector<Answer> answers;
  Reply make(std::string name = "cmd") {
    // The callback holds this, so a reply must not outlive the fixture. The weak pointer to the
    // core is empty: no application runs here.
    auto state = std::make_shared<ReplyState>(std::weak_ptr<AppCore>{}, std::move(name),
                                              [this](bool ok, std::string text) {
                                                answers.push_back({ok, std::move(text)});
                                              });
    return Reply(state);
  }
};

TEST_F(ReplyFixture, OnlyTheFirstAnswerCounts) {
  {
    Reply r = make();
    r.ok({{"a", 1}});
    r.err("late");
    r.ok(nullptr);
    EXPECT_TRUE(r.answered());
  }
  // Checked after the scope has ended, so the destructor of an answered reply is shown to add
  // nothing.
  ASSERT_EQ(answers, (std::vector<Answer>{{true, R"({"a":1})"}}));
}

// Bytes go as "#" and their base64: a first character no JSON text has.
TEST_F(ReplyFixture, BytesAreTaggedBase64) {
  // The bytes 00 01 02 ff encode to AAEC/w==. Each temporary is answered and destroyed within its
  // statement.
  make().ok_bytes({0, 1, 2, 0xff});
  make().ok_bytes({});
  make().ok("#");  // a JSON string that looks like the tag stays JSON
  ASSERT_EQ(answers, (std::vector<Answer>{{true, "#AAEC/w=="}, {true, "#"}, {true, R"("#")"}}));
}

TEST_F(ReplyFixture, ADroppedReplyAnswersAnError) {
  { Reply r = make("orvak_x"); }
  ASSERT_EQ(answers, (std::vector<Answer>{{false, "Command orvak_x ended without a reply"}}));
}

TEST_F(ReplyFixture, AMovedReplyAnswersOnceFromItsNewOwner) {
  {
    Reply a = make();
    Reply b = std::move(a);
    b.err("no");
  }
  // Both a and b are gone by now, and the moved-from a has not added an error of its own.
  ASSERT_EQ(answers, (std::vector<Answer>{{false, "no"}}));
}

TEST_F(ReplyFixture, AssigningOverAnUnansweredReplyAnswersIt) {
  Reply a = make("first");
  Reply b = make("second");
  // The old reply of a loses its last owner here and answers with its error at once; "second"
  // stays open and is answered through a.
  a = std::move(b);
  ASSERT_EQ(answers, (std::vector<Answer>{{false, "Command first ended without a reply"}}));
  a.ok(true);
  EXPECT_EQ(answers.back(), (Answer{true, "true"}));
}

TEST_F(ReplyFixture, JsonTextIsCheckedAndPassedUnchanged) {
  {
    Reply r = make();
    r.ok_json_text(R"({"b":1,"a":2})");
  }
  {
    Reply r = make("c");
    r.ok_json_text("{nope");
  }
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], (Answer{true, R"({"b":1,"a":2})"}));
  // Text that is not JSON turns the success into an error answer.
  EXPECT_FALSE(answers[1].ok);
}

TEST_F(ReplyFixture, InvalidUtf8InAValueDoesNotThrow) {
  {
    Reply r = make();
    // The byte ff is not valid UTF-8, and a plain dump() in nlohmann json throws on it by default.
    r.ok(std::string("\xff"));
  }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].ok);
}

}  // namespace
}  // namespace orvak::shell::detail
