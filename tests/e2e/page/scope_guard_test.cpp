// The scope guard in the real webview: the bounce record in session storage, its 15 s window,
// and the address-carried counter when session storage refuses to write.
#include <string>
#include <vector>

#include "page_session.hpp"

namespace orvak::e2e {
namespace {

class ScopeGuard : public PageSession {
 protected:
  // Copies the "start" reports received so far, in the order the server lists them, so index 0 is
  // the first load. Each call reads the list anew, which lets a test poll its size.
  std::vector<Json> start_loads() {
    std::vector<Json> out;
    for (const auto& e : server_->reports()) {
      if (report_where("kind", "start")(e)) out.push_back(e["report"]);
    }
    return out;
  }
  // The record arrives as JSON text inside the report, so it is parsed a second time. A null
  // record, as on a first load, counts as 0 bounces.
  static int bounces_in(const Json& record_text) {
    if (!record_text.is_string()) return 0;
    return Json::parse(record_text.get<std::string>()).at("n").get<int>();
  }
};

TEST_F(ScopeGuard, ThreeBouncesThenRefusedThenAgainAfterTheWindow) {
  const std::string start = std::string(panel_origin) + "/app/dictionary/guard.html?mode=count";
  start_program(start);
  // Waiting for the root page to stay put comes before counting: the loads are complete only once
  // the bouncing has ended.
  auto stayed = server_->wait_for_report(report_where("kind", "root-stayed"), 60s);
  ASSERT_TRUE(stayed) << context();
  EXPECT_EQ(stayed->at("report").at("href"), std::string(panel_origin) + "/");
  EXPECT_EQ(bounces_in(stayed->at("report").at("record")), 3);
  auto loads = start_loads();
  ASSERT_EQ(loads.size(), 4u) << "the first load and three bounces\n" << context();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(loads[i].at("href"), start) << "load " << i + 1;
    // Each load sees what earlier bounces left: 0 on the first load, 3 on the fourth.
    EXPECT_EQ(bounces_in(loads[i].at("record")), i) << "load " << i + 1;
  }
  // The launcher page reloads itself 16 s later: the count has started afresh.
  ASSERT_TRUE(wait_until([&] { return start_loads().size() >= 5; }, 30s)) << context();
  // Index 4 is the fifth load; a count carried over would read 4 here.
  EXPECT_EQ(bounces_in(start_loads()[4].at("record")), 1);
}

TEST_F(ScopeGuard, AddressCounterWhenSessionStorageIsFull) {
  const std::string start = std::string(panel_origin) + "/app/dictionary/guard.html?mode=quota";
  start_program(start);
  auto stayed = server_->wait_for_report(report_where("kind", "root-stayed"), 60s);
  ASSERT_TRUE(stayed) << context();
  EXPECT_EQ(stayed->at("report").at("href"), std::string(panel_origin) + "/?ovb=2");
  const auto loads = start_loads();
  ASSERT_EQ(loads.size(), 3u) << context();
  EXPECT_GT(loads[0].at("filled").get<int>(), 0);
  EXPECT_EQ(loads[0].at("href"), start);
  // The start address already has a query, so the counter joins with "&"; on the bare root it
  // follows "?".
  EXPECT_EQ(loads[1].at("href"), start + "&ovb=1");
  EXPECT_EQ(loads[2].at("href"), start + "&ovb=2");
  for (const auto& load : loads) EXPECT_TRUE(load.at("record").is_null()) << load.dump();
}

TEST_F(ScopeGuard, LeavesTheLauncherAloneWithASignInKey) {
  start_driven();
  // The delay lets the script's answer go out before the page is left; otherwise `run` could wait
  // in vain.
  EXPECT_EQ(run("setTimeout(() => { location.href = '/?auth=1'; }, 100); return 1;"), ok(1));
  auto stayed = server_->wait_for_report(report_where("kind", "root-stayed"), 20s);
  ASSERT_TRUE(stayed) << context();
  EXPECT_EQ(stayed->at("report").at("href"), std::string(panel_origin) + "/?auth=1");
  EXPECT_TRUE(stayed->at("report").at("record").is_null());
  int loads = 0;
  // The one load expected is that of `start_driven`; a bounce would load the driver page again.
  for (const auto& e : server_->reports()) loads += report_where("kind", "loaded")(e) ? 1 : 0;
  EXPECT_EQ(loads, 1) << "the window went back to its start address";
}

}  // namespace
}  // namespace orvak::e2e
