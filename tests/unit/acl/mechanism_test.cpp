// The check over a small hand-made table: its parts in isolation from the application's data.
#include <gtest/gtest.h>

#include "orvak/shell/acl.hpp"

namespace orvak::shell {
namespace {

WindowLabelPattern glob(std::string_view text) {
  return WindowLabelPattern::compile(text).value();
}

// A remote caller carries its parsed address, while the local caller below carries none.
CallerContext remote(std::string_view address) {
  return {CallerContext::Kind::remote, url::parse(address).value()};
}
const CallerContext local{CallerContext::Kind::local, std::nullopt};

// With the webview patterns left out, only the window label can admit a caller.
CommandGrant local_grant(std::vector<WindowLabelPattern> windows,
                         std::vector<WindowLabelPattern> webviews = {}) {
  return {LocalContext{}, std::move(windows), std::move(webviews), std::nullopt};
}

// Labels and caller fit the grant in each call, so the key alone decides. The refusal text repeats
// the key as it was passed, plugin prefix included.
TEST(Check, RefusalNamesTheKeyAndAnUnknownKeyIsRefused) {
  ResolvedCommandTable table;
  table.allowed["known"] = {local_grant({glob("w")})};
  EXPECT_TRUE(check(table, "known", "w", "w", local));
  auto refused = check(table, "plugin:x|y", "w", "w", local);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Command plugin:x|y not allowed by ACL");
  // A prefix or extension of a key is another key.
  EXPECT_FALSE(check(table, "know", "w", "w", local));
  EXPECT_FALSE(check(table, "known2", "w", "w", local));
}

// Both entries admit window "w", so the kind of caller alone decides. A remote caller without an
// address has nothing to match an origin against and is refused, and a default-constructed context
// counts as neither local nor remote.
TEST(Check, ContextsDoNotCrossAndRemoteNeedsAUrl) {
  ResolvedCommandTable table;
  auto origin = RemoteOriginPattern::compile("https://a.example").value();
  table.allowed["local_only"] = {local_grant({glob("w")})};
  table.allowed["remote_only"] = {{origin, {glob("w")}, {}, std::nullopt}};

  EXPECT_TRUE(check(table, "local_only", "w", "w", local));
  EXPECT_FALSE(check(table, "local_only", "w", "w", remote("https://a.example/")));
  EXPECT_TRUE(check(table, "remote_only", "w", "w", remote("https://a.example/")));
  EXPECT_FALSE(check(table, "remote_only", "w", "w", local));
  EXPECT_FALSE(check(table, "remote_only", "w", "w", {CallerContext::Kind::remote, std::nullopt}));
  EXPECT_FALSE(check(table, "local_only", "w", "w", {}));  // unknown caller
}

// The window label is passed before the webview label. "win" gets in by the window patterns alone
// and "view-1" by the webview patterns alone; the call is refused only when both labels fail.
TEST(Check, WebviewLabelOrWindowLabelAdmits) {
  ResolvedCommandTable table;
  table.allowed["k"] = {local_grant({glob("win")}, {glob("view-*")})};
  EXPECT_TRUE(check(table, "k", "win", "other", local));
  EXPECT_TRUE(check(table, "k", "other", "view-1", local));
  EXPECT_FALSE(check(table, "k", "other", "other", local));
}

// The allowed grant covers every label, so the refusal of "bad" can come only from the denied
// grant. resolve has to agree with check: it gives no grants for a denied caller, even though an
// allowed one matches.
TEST(Check, DeniedGrantOverridesAllowed) {
  ResolvedCommandTable table;
  table.allowed["k"] = {local_grant({glob("*")})};
  table.denied["k"] = {local_grant({glob("bad")})};
  EXPECT_TRUE(check(table, "k", "good", "good", local));
  EXPECT_FALSE(check(table, "k", "bad", "bad", local));
  EXPECT_TRUE(resolve(table, "k", "bad", "bad", local).empty());
}

// Label "a" fits the first grant and the star but not "b", so the grants at 0 and 2 come back. The
// results are pointers into the table, not copies, so they are valid only while the table lives
// and its grant lists stay unchanged.
TEST(Resolve, GivesAdmittingGrantsInTableOrder) {
  ResolvedCommandTable table;
  table.allowed["k"] = {local_grant({glob("a")}), local_grant({glob("b")}),
                        local_grant({glob("*")})};
  auto found = resolve(table, "k", "a", "a", local);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], &table.allowed["k"][0]);
  EXPECT_EQ(found[1], &table.allowed["k"][2]);
}

// The text is kept as written next to the compiled form; the table test relies on it to compare
// origins.
TEST(RemoteOriginPattern, KeepsTextAndFailsOnGarbage) {
  auto ok = RemoteOriginPattern::compile("https://a.example");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->text, "https://a.example");
  ASSERT_NE(ok->compiled, nullptr);
  EXPECT_FALSE(RemoteOriginPattern::compile("not a pattern"));
}

}  // namespace
}  // namespace orvak::shell
