/*
 * Checks the script text that hands an event to the page. The detail is JSON text wrapped once
 * more as a string literal, so the tests cut off the call around it and parse the literal to get
 * the detail back.
 */
#include "events.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ipc_names.hpp"

namespace orvak::shell::detail {
namespace {

// The script is "<deliver>(<JSON string literal of the detail>);"; the detail keeps the payload's
// bytes, key order included.
TEST(EventDelivery, PayloadTextPassesUnchanged) {
  std::string payload = R"({"received":5,"total":10,"percent":50})";
  auto script = delivery_script("orvak://update-progress", payload);
  std::string prefix = std::string(relay_deliver_function) + "(";
  ASSERT_TRUE(script.starts_with(prefix));
  ASSERT_TRUE(script.ends_with(");"));
  // The 2 is the length of the closing ");".
  auto literal = script.substr(prefix.size(), script.size() - prefix.size() - 2);
  auto detail = nlohmann::json::parse(literal).get<std::string>();
  // Compared as text because parsing and dumping again would sort the keys and put percent first.
  EXPECT_EQ(detail, R"({"event":"orvak://update-progress","payload":)" + payload + "}");
}

TEST(EventDelivery, ChannelNamesCannotBreakOutOfTheScript) {
  auto script = delivery_script("a\");alert(1);//\u2028", "null");
  std::string prefix = std::string(relay_deliver_function) + "(";
  auto literal = script.substr(prefix.size(), script.size() - prefix.size() - 2);
  // The inner parse undoes the string literal, the outer one reads the detail object.
  auto detail = nlohmann::json::parse(nlohmann::json::parse(literal).get<std::string>());
  EXPECT_EQ(detail["event"], "a\");alert(1);//\u2028");
}

}  // namespace
}  // namespace orvak::shell::detail
