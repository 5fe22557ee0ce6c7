// The harness itself, end to end: pages on the test hosts reach the bare WebKitGTK window through
// the sandbox's hosts file and the test certificate, report back to the server, and the window
// manager's view of the window can be read and its focus moved. The server's canned replies and
// the stand-ins are checked with curl and a shell, as the sign-in client and the program use them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/standins.hpp"
#include "orvak/e2e/wait.hpp"
#include "orvak/e2e/x11.hpp"

namespace orvak::e2e {
namespace {

std::filesystem::path harness_pages() {
  return std::getenv("ORVAK_E2E_HARNESS_PAGES");
}

class Harness : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
  }
};

struct Fetched {
  int status = 0;
  std::string body;
};

// curl as a libcurl client sees the server, trusting only the test CA. (The curl program reads no
// SSL_CERT_FILE; it is told the CA outright, as the sign-in client tells libcurl.)
Fetched curl(std::vector<std::string> args) {
  std::vector<std::string> argv = {
      "curl",         "-sS", "--max-time",    "20", "--cacert", ca_cert().string(), "--capath",
      "/nonexistent", "-w",  "\n%{http_code}"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto p = Process::start({.argv = argv, .log_dir = scratch_dir("curl"), .name = "curl"});
  if (!p || !p->wait_exit(30s)) return {};
  auto out = p->out();
  auto nl = out.rfind('\n');
  if (nl == std::string::npos) return {};
  return {std::atoi(out.c_str() + nl + 1), out.substr(0, nl)};
}

TEST_F(Harness, BareWindowPageReportsAndWindowIsRead) {
  auto bare = program_from_env("ORVAK_BARE_WINDOW");
  ASSERT_TRUE(bare) << "ORVAK_BARE_WINDOW does not name the bare window program";
  auto server = Server::start({.pages = {harness_pages()}, .routes = Json::parse(R"([
    {"method": "POST", "path": "/api/sso/client-session", "json": {"ticket": "t-123"},
     "body": {"user": {"id": "u1"}, "token": "tok-{{json.ticket}}", "refreshToken": "r1"}}
  ])")});
  ASSERT_TRUE(server) << server.error();
  auto window =
      Process::start({.argv = {bare->string(), "--title", "Harness \u0648\u0627\u0698\u0647",
                               "https://app.orvak.test/harness/index.html"}});
  ASSERT_TRUE(window) << window.error();
  auto context = [&] { return window->describe() + "\n" + server->describe(); };

  auto top = server->wait_for_report(report_where("site", "app"), 30s);
  ASSERT_TRUE(top) << "no report from the page on app.orvak.test\n" << context();
  EXPECT_EQ(top->at("host"), "app.orvak.test");
  EXPECT_EQ(top->at("report").at("href"), "https://app.orvak.test/harness/index.html");
  EXPECT_EQ(top->at("report").at("top"), true);

  // The same path on another host is another page: the inner frame reports from evil.example.
  auto frame = server->wait_for_report(report_where("site", "evil"), 15s);
  ASSERT_TRUE(frame) << "no report from the evil.example frame\n" << context();
  EXPECT_EQ(frame->at("host"), "evil.example");
  EXPECT_EQ(frame->at("origin"), "https://evil.example");
  EXPECT_EQ(frame->at("report").at("top"), false);

  auto canned = server->wait_for_report(report_where("kind", "canned"), 15s);
  ASSERT_TRUE(canned) << context();
  EXPECT_EQ(canned->at("report").at("status"), 200) << canned->dump();
  EXPECT_EQ(canned->at("report").at("body").at("token"), "tok-t-123") << canned->dump();

  auto x = XSession::open();
  ASSERT_TRUE(x) << x.error();
  auto info = x->wait_for_window(
      [&](const WindowInfo& w) { return w.pid == window->pid() && w.maximized; }, 15s);
  ASSERT_TRUE(info) << "the bare window never showed maximized\n" << context();
  EXPECT_EQ(info->title, "Harness \u0648\u0627\u0698\u0647");
  EXPECT_EQ(info->width, x->screen_width());  // openbox draws no side borders on a maximized window

  // Focus goes to a window of the test's own and back: the page sees the focus come back.
  auto thief = x->focus_window();
  x->activate(thief);
  ASSERT_TRUE(wait_until([&] { return x->active_window() == thief; }, 10s)) << "focus did not move";
  auto before = server->reports().size();
  x->activate(info->id);
  ASSERT_TRUE(wait_until([&] { return x->active_window() == info->id; }, 10s))
      << "focus did not return";
  auto focus = server->wait_for_report(
      [&](const Json& e) {
        return e["seq"].get<std::size_t>() > before && report_where("kind", "focus")(e);
      },
      10s);
  EXPECT_TRUE(focus) << "the page saw no focus event\n" << context();

  EXPECT_TRUE(window->running()) << context();
}

TEST_F(Harness, ServerAnswersByHostRouteAndTime) {
  auto server = Server::start({.pages = {harness_pages()}});
  ASSERT_TRUE(server) << server.error();

  // Pages by host: one path, two hosts, two pages; plain http on port 80 and the other port 8443.
  auto app = curl({"https://app.orvak.test/harness/index.html"});
  auto evil = curl({"https://evil.example/harness/index.html"});
  EXPECT_EQ(app.status, 200);
  EXPECT_NE(app.body.find("data-site=\"app\""), std::string::npos);
  EXPECT_NE(evil.body.find("data-site=\"evil\""), std::string::npos);
  EXPECT_EQ(curl({"http://app.orvak.test/harness/index.html"}).status, 200);
  EXPECT_EQ(curl({"https://tolo.orvak.test:8443/harness/index.html"}).status, 404);
  EXPECT_EQ(
      curl({"--path-as-is", "https://app.orvak.test/../evil.example/harness/index.html"}).status,
      404);
  EXPECT_NE(curl({"https://app.orvak.test/__harness/report.js"}).body.find("__report"),
            std::string::npos);

  // Canned replies: first match with answers left wins; the table can change while running.
  server->set_routes(Json::parse(R"([
    {"method": "POST", "path": "/api/sso/ticket", "request_headers": {"Authorization": "Bearer good"},
     "times": 1, "body": {"ticket": "0123456789abcdef"}},
    {"method": "POST", "path": "/api/sso/ticket", "status": 401, "body_text": "no"},
    {"path": "/api/sso/session", "status": 302, "headers": {"Location": "https://app.orvak.test{{query.next}}"}},
    {"path": "/slow", "delay_ms": 700, "body_text": "late"}
  ])"));
  auto post = [](std::string token) {
    return curl({"-X", "POST", "-H", "Authorization: Bearer " + token, "-H",
                 "Content-Type: application/json", "--data", R"({"panel":"tolo-desktop"})",
                 "https://app.orvak.test/api/sso/ticket"});
  };
  auto first = post("good");
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(Json::parse(first.body, nullptr, false),
            Json::parse(R"({"ticket":"0123456789abcdef"})"));
  EXPECT_EQ(post("good").status, 401);  // "times": 1 is spent
  EXPECT_EQ(post("bad").status, 401);
  auto redirect = curl({"-D", "-", "-o", "/dev/null",
                        "https://app.orvak.test/api/sso/session?ticket=t&next=%2Fapp%2Fx%3Fa%3D1"});
  EXPECT_EQ(redirect.status, 302);
  EXPECT_NE(redirect.body.find("Location: https://app.orvak.test/app/x?a=1\r\n"), std::string::npos)
      << redirect.body;
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(curl({"https://app.orvak.test/slow"}).body, "late");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 700ms);

  // The journal keeps every request, bodies and headers included, in order.
  auto seen = server->wait_for_request(request_to("POST", "/api/sso/ticket"), 1s);
  ASSERT_TRUE(seen) << server->describe();
  EXPECT_EQ(seen->at("json"), Json::parse(R"({"panel":"tolo-desktop"})"));
  EXPECT_EQ(seen->at("headers").at("authorization"), "Bearer good");
  EXPECT_EQ(seen->at("answer"), "route");
  EXPECT_EQ(seen->at("route"), 0);
}

TEST_F(Harness, StandInsRecordArgumentsExactly) {
  StandIns bin;
  bin.add({.name = "xdg-open", .exit_code = 3, .output = "opened\n"});
  auto p =
      Process::start({.argv = {"sh", "-c", "xdg-open -x 'a b' '' \"$(printf 'caf\\303\\251')\""},
                      .env = {{"PATH", bin.path()}}});
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->wait_exit(10s), 3) << p->describe();
  EXPECT_EQ(p->out(), "opened\n");
  ASSERT_EQ(bin.calls("xdg-open").size(), 1u);
  EXPECT_EQ(bin.calls("xdg-open")[0], (std::vector<std::string>{"-x", "a b", "", "caf\xc3\xa9"}));
  EXPECT_GT(bin.call_entries("xdg-open")[0].at("time_ms").get<double>(), 0);
}

}  // namespace
}  // namespace orvak::e2e
