// The shared sign-in in the real program: the start-up hand-off, the commands from the panel page,
// and a sign-out made by another process of the program, with a real keyring in the sandbox's
// session bus and the sign-in service mocked by the e2e server's routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/wait.hpp"
#include "orvak/signin/record.hpp"
#include "orvak/signin/vault.hpp"

namespace orvak::e2e {
namespace {

const std::string panel = "https://app.orvak.test/e2e-signin/panel.html";
const std::string refresh_token = "refresh-e2e-0123456789";

Match step(const std::string& name) {
  return report_where("step", name);
}

// Whether the running program has the HTTP library mapped.
bool maps_http_library(const Process& program) {
  std::ifstream maps("/proc/" + std::to_string(program.pid()) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("/libcurl") != std::string::npos) return true;
  }
  return false;
}

// Loads of the panel page, oldest first.
std::vector<Json> loads(const Server& server) {
  std::vector<Json> found;
  for (const auto& r : server.reports()) {
    if (report_where("kind", "loaded")(r)) found.push_back(r.at("report"));
  }
  return found;
}

// The requests for the page at `path` (query not included), oldest first: the first request of
// each load of that page.
std::vector<Json> page_requests(const Server& server, const std::string& path) {
  std::vector<Json> found;
  for (const auto& r : server.requests()) {
    if (request_to("GET", path)(r)) found.push_back(r);
  }
  return found;
}

// The Cookie header a request carried, "" for none.
std::string cookie_of(const Json& request) {
  return request.at("headers").value("cookie", "");
}

class SigninApp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
    auto found = program_from_env("ORVAK_PROGRAM");
    ASSERT_TRUE(found) << "ORVAK_PROGRAM does not name orvak-dictionary";
    program_ = *found;
    (void)signin::vault_remove_record(signin::vault_ids());
  }
  void TearDown() override { (void)signin::vault_remove_record(signin::vault_ids()); }

  void start_server(Json routes) {
    auto server = Server::start(
        {.pages = {std::getenv("ORVAK_E2E_SIGNIN_PAGES")}, .routes = std::move(routes)});
    ASSERT_TRUE(server) << server.error();
    server_.emplace(std::move(*server));
  }
  Process start_program(std::vector<std::string> args,
                        std::map<std::string, std::optional<std::string>> env = {}) {
    args.insert(args.begin(), program_.string());
    // The sign-in client trusts the test CA as a user's client trusts the system's.
    env.emplace("SSL_CERT_FILE", ca_cert().string());
    auto p = Process::start({.argv = std::move(args), .env = std::move(env)});
    EXPECT_TRUE(p) << p.error();
    return std::move(*p);
  }
  std::optional<Json> wait_report(const Match& match, std::chrono::milliseconds timeout = 30s) {
    return server_->wait_for_report(match, timeout);
  }
  static bool has_record() {
    const auto loaded = signin::load_shared_record(signin::vault_ids());
    return loaded && loaded->has_value();
  }
  static void store_record() {
    const auto record = signin::shared_record_new("u_e2e", refresh_token);
    ASSERT_TRUE(record);
    ASSERT_TRUE(signin::vault_store_record(signin::vault_ids(),
                                           signin::shared_record_to_json(*record).view()));
  }

  std::filesystem::path program_;
  std::optional<Server> server_;
};

const Json service_routes = Json::parse(R"([
  {"method": "POST", "path": "/api/auth/refresh",
   "body": {"token": "access-renewed", "refreshToken": "refresh-renewed-0123456789"}},
  {"method": "POST", "path": "/api/sso/ticket", "body": {"ticket": "ticket-e2e-0123456789abcdef"}},
  {"method": "POST", "path": "/api/sso/client-session",
   "body": {"user": {"id": "u_minted"}, "token": "t", "refreshToken": "refresh-minted-0123456789"}},
  {"method": "POST", "path": "/api/auth/logout", "body": {}},
  {"path": "/api/sso/session", "status": 302,
   "headers": {"Location": "https://app.orvak.test{{query.next}}"}}
])");

TEST_F(SigninApp, AStoredRecordOpensTheHandOffAddressWhileThePageKeepsTheStartAddress) {
  store_record();
  start_server(service_routes);
  const std::string start = panel + "?from=start";
  auto program = start_program({start});

  auto handoff = server_->wait_for_request(request_to("GET", "/api/sso/session"), 30s);
  ASSERT_TRUE(handoff) << program.describe() << server_->describe();
  EXPECT_EQ(handoff->at("query").at("ticket"), "ticket-e2e-0123456789abcdef");
  EXPECT_EQ(handoff->at("query").at("next"), "/e2e-signin/panel.html?from=start");
  auto loaded = wait_report(report_where("kind", "loaded"));
  ASSERT_TRUE(loaded) << program.describe();
  EXPECT_EQ(loaded->at("report").at("panelUrl"), start);
  EXPECT_TRUE(maps_http_library(program));

  const auto stored = signin::load_shared_record(signin::vault_ids());
  ASSERT_TRUE(stored && stored->has_value());
  EXPECT_EQ((*stored)->refresh_token(), "refresh-renewed-0123456789");
  EXPECT_NE(program.err().find("[orvak-signin] start: shared session \u2192 ticket hand-off\n"),
            std::string::npos)
      << program.err();
}

TEST_F(SigninApp, ThePanelMintsAndTheStateCommandSeesIt) {
  start_server(service_routes);
  auto program = start_program({panel + "?do=state,mint,state"});
  auto mint = wait_report(step("mint"));
  ASSERT_TRUE(mint) << program.describe() << server_->describe();
  EXPECT_EQ(mint->at("report").value("ok", Json()), true) << mint->dump();
  auto reports = server_->reports();
  std::vector<Json> states;
  ASSERT_TRUE(wait_until(
      [&] {
        states.clear();
        for (const auto& r : server_->reports()) {
          if (step("state")(r)) states.push_back(r.at("report").at("ok"));
        }
        return states.size() == 2;
      },
      20s));
  EXPECT_EQ(states[0], Json::parse(R"({"signed_in":false})"));
  EXPECT_EQ(states[1], Json::parse(R"({"signed_in":true})"));
  EXPECT_TRUE(has_record());
  EXPECT_NE(program.err().find("[orvak-signin] start: own sign-in (no-record)\n"),
            std::string::npos);
}

// The HTTP library (and the TLS libraries behind it) is opened by the first request only: its
// load would otherwise stand in the way of the window's start.
TEST_F(SigninApp, AStartWithNoRecordOpensNoHttpLibrary) {
  start_server(service_routes);
  auto program = start_program({panel});
  ASSERT_TRUE(wait_report(report_where("kind", "loaded"))) << program.describe();
  EXPECT_FALSE(maps_http_library(program));
}

TEST_F(SigninApp, TwoProgramsShareOneSignIn) {
  start_server(service_routes);
  auto watching = start_program({panel + "?who=b&do=wait_signed_in"});
  ASSERT_TRUE(wait_report(report_where("kind", "loaded"))) << watching.describe();
  auto minting = start_program({panel + "?who=a&do=mint"});
  auto seen = wait_report(step("wait_signed_in"));
  ASSERT_TRUE(seen) << watching.describe() << minting.describe() << server_->describe();
  EXPECT_EQ(seen->at("report").at("ok"), Json::parse(R"({"signed_in":true})")) << seen->dump();
}

TEST_F(SigninApp, APageThatIsNotTheOwnPageGetsNoButMayForget) {
  start_server(service_routes);
  auto program = start_program({panel + "?do=go_tolo"});
  auto forget = wait_report([](const Json& r) {
    return step("forget")(r) && r.at("report").at("host") == "tolo.orvak.test";
  });
  ASSERT_TRUE(forget) << program.describe() << server_->describe();
  EXPECT_EQ(forget->at("report").value("ok", Json()), false) << forget->dump();
  for (const char* name : {"mint", "share", "state", "forget_here"}) {
    auto refused = wait_report(step(name), 5s);
    ASSERT_TRUE(refused) << name;
    EXPECT_EQ(refused->at("report").value("err", Json()), "no") << name << refused->dump();
  }
}

TEST_F(SigninApp, ASignOutInAnotherProcessClearsThisOneAndShowsTheWallOnce) {
  store_record();
  start_server(service_routes);
  auto first = start_program({panel});
  ASSERT_TRUE(wait_until([&] { return loads(*server_).size() == 1; }, 30s))
      << first.describe() << server_->describe();
  // The handoff's own load has set the marks; a reload keeps them until the sign-out.
  auto other = start_program({"--orvak-signout"});
  ASSERT_EQ(other.wait_exit(30s), 0) << other.describe();
  EXPECT_EQ(other.out(), "shared sign-in: signed out (record removed)\n");

  ASSERT_TRUE(wait_until([&] { return loads(*server_).size() >= 2; }, 15s)) << first.describe();
  const Json wall = loads(*server_).at(1);
  EXPECT_EQ(wall.at("href"), panel);
  EXPECT_EQ(wall.at("cookie"), "") << "the cookie survived the sign-out";
  const auto requests = page_requests(*server_, "/e2e-signin/panel.html");
  ASSERT_EQ(requests.size(), 2u) << server_->describe();
  EXPECT_EQ(cookie_of(requests[0]), "") << "the first load had no cookie yet";
  EXPECT_EQ(cookie_of(requests[1]), "") << "the wall's own request carried the old cookie";
  EXPECT_TRUE(wall.at("stored").is_null()) << "local storage survived the sign-out";
  EXPECT_FALSE(has_record());
  std::this_thread::sleep_for(2s);  // a further pass must not act again
  EXPECT_EQ(loads(*server_).size(), 2u);
  const std::string log = first.err();
  const std::string line = "signed out elsewhere: clearing this app's cookies";
  EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

TEST_F(SigninApp, ForgetHereClearsAndReloadsOnceAndItsOwnWatcherStaysQuiet) {
  start_server(service_routes);
  Json routes = service_routes;
  // The built-in panel start address of the test build, where forget-here returns.
  routes.push_back(Json::parse(R"({"path": "/app/dictionary", "content_type": "text/html",
                                   "body_text": "<!doctype html><script src=\"/__harness/report.js\"></script><script>__report({kind: \"loaded\", href: location.href, panelUrl: String(window.__OV_PANEL_URL), cookie: document.cookie, stored: localStorage.getItem(\"mark\")})</script>"})"));
  server_->set_routes(routes);
  auto program = start_program({panel + "?do=mint,forget_here"});
  auto forgot = wait_report(step("forget_here"));
  ASSERT_TRUE(forgot) << program.describe() << server_->describe();
  EXPECT_EQ(forgot->at("report").value("ok", Json()), true) << forgot->dump();
  ASSERT_TRUE(wait_until([&] { return loads(*server_).size() >= 2; }, 15s)) << program.describe();
  const Json reloaded = loads(*server_).at(1);
  EXPECT_EQ(reloaded.at("href"), "https://app.orvak.test/app/dictionary?standalone=1&sv=1.0.0.15");
  EXPECT_EQ(reloaded.at("cookie"), "");
  const auto requests = page_requests(*server_, "/app/dictionary");
  ASSERT_EQ(requests.size(), 1u) << server_->describe();
  EXPECT_EQ(cookie_of(requests[0]), "") << "the reload's own request carried the old cookie";
  EXPECT_TRUE(reloaded.at("stored").is_null());
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(loads(*server_).size(), 2u) << "the watcher acted on forget-here's own stamp";
  EXPECT_EQ(program.err().find("signed out elsewhere"), std::string::npos) << program.err();
}

// A sign-in service that holds its answers for 5 s keeps the mints' jobs waiting on the blocking
// pool; another asynchronous command of the page must still answer at once.
TEST_F(SigninApp, SlowSignInCallsLeaveTheAsyncWorkersFree) {
  Json routes = service_routes;
  for (auto& route : routes) {
    if (route.at("path") == "/api/sso/ticket") route["delay_ms"] = 5000;
  }
  start_server(routes);
  // More calls than the async runtime has workers (as many as cores, at least 4): a call that
  // held a worker while it waited would leave none for the other command.
  const unsigned calls = std::max(8u, std::thread::hardware_concurrency() + 4);
  auto program = start_program({panel + "?do=crowd&n=" + std::to_string(calls)});
  auto crowd = wait_report(step("crowd"), 60s);
  ASSERT_TRUE(crowd) << program.describe() << server_->describe();
  const Json& r = crowd->at("report");
  const double probe_ms = r.at("probe_ms").get<double>();
  std::printf("%u mints in flight: another asynchronous command answered in %.1f ms\n", calls,
              probe_ms);
  EXPECT_TRUE(r.at("probe").contains("ok")) << r.dump();
  EXPECT_EQ(r.at("settled_before_probe"), 0) << "the mints were not all in flight";
  // Far below the 3 s after which the waiting mints give up and would free a held worker.
  EXPECT_LT(probe_ms, 1000.0);
  int written = 0, busy = 0;
  for (const auto& mint : r.at("mints")) {
    if (mint.value("ok", Json()) == true) ++written;
    if (mint.value("err", Json()) == "busy") ++busy;
  }
  EXPECT_EQ(written, 1) << r.dump();
  EXPECT_EQ(busy, static_cast<int>(calls) - 1) << r.dump();
}

TEST_F(SigninApp, SwitchedOffThereIsNoHandOffAndTheCommandsSayFalse) {
  store_record();
  start_server(service_routes);
  auto program = start_program({panel + "?do=mint,state"}, {{"ORVAK_SHARED_SIGNIN", "0"}});
  auto state = wait_report(step("state"));
  ASSERT_TRUE(state) << program.describe() << server_->describe();
  EXPECT_EQ(state->at("report").at("ok"), Json::parse(R"({"signed_in":false})"));
  auto mint = wait_report(step("mint"), 5s);
  ASSERT_TRUE(mint);
  EXPECT_EQ(mint->at("report").value("ok", Json()), false);
  EXPECT_TRUE(server_->requests().size() > 0);
  for (const auto& r : server_->requests()) {
    EXPECT_FALSE(r.at("path").get<std::string>().starts_with("/api/")) << r.dump();
  }
  EXPECT_NE(program.err().find("[orvak-signin] start: off\n"), std::string::npos);
}

}  // namespace
}  // namespace orvak::e2e
