// Pages loaded over HTTPS from the harness's test server: a granted origin calls a command, a
// page of another origin or over plain http is refused, and a cross-origin inner frame reaches
// neither the page-side API nor the handler. The pages report to the server; the loop only waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/shell/app.hpp"

namespace orvak::shell {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

ResolvedCommandTable remote_grants() {
  ResolvedCommandTable table;
  for (const char* key : {"echo", "frame_probe"}) {
    CommandGrant grant{*RemoteOriginPattern::compile("https://localhost")};
    grant.window_labels.push_back(*WindowLabelPattern::compile("*"));
    table.allowed[key].push_back(std::move(grant));
  }
  return table;
}

WindowOptions page(std::string label, std::string url) {
  WindowOptions o;
  o.label = std::move(label);
  o.url = WindowUrl::external(std::move(url));
  o.title = o.label;
  o.inner_size = {640, 480};
  return o;
}

e2e::Match report_of(std::string kind, std::string href) {
  return [kind, href](const json& entry) {
    const json& r = entry["report"];
    return r.is_object() && r.value("kind", "") == kind && r.value("href", "") == href;
  };
}

TEST(ShellRemoteIpc, OnlyTheGrantedOriginsTopFrameReachesCommands) {
  if (!e2e::in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
  auto server = e2e::Server::start({.pages = {std::getenv("ORVAK_SHELL_E2E_PAGES")}});
  ASSERT_TRUE(server) << server.error();

  Context context;
  context.global_scripts.emplace_back(page_api_script());
  context.acl = remote_grants();
  context.test_certificate_hosts = {"localhost", "evil.example"};

  std::atomic<bool> frame_probe_called{false};
  std::optional<json> granted, other_origin, plain, frame;
  Builder builder;
  builder.invoke_handler([&](App&, Call& call) {
    if (call.name == "echo") {
      call.reply.ok({{"echo", std::get<json>(call.args)}, {"from", call.caller_url}});
      return true;
    }
    if (call.name == "frame_probe") frame_probe_called = true;
    return false;
  });
  builder.setup([&](App& app) -> std::expected<void, std::string> {
    for (auto& [label, url] : {std::pair{"main", "https://localhost/shell/remote.html"},
                               std::pair{"evil", "https://evil.example/shell/remote.html"},
                               std::pair{"plain", "http://localhost/shell/remote.html"}}) {
      if (auto w = app.create_window(page(label, url)); !w) return std::unexpected(w.error());
    }
    std::thread([&, app] {
      auto wait = [&](const char* kind, const char* href) {
        auto entry = server->wait_for_report(report_of(kind, href), 30s);
        return entry ? std::optional<json>((*entry)["report"]) : std::nullopt;
      };
      granted = wait("top", "https://localhost/shell/remote.html");
      other_origin = wait("top", "https://evil.example/shell/remote.html");
      plain = wait("top", "http://localhost/shell/remote.html");
      // The cross-origin frame is the one inside the localhost page; the evil.example page holds
      // the same frame as a same-origin one.
      auto in_main = server->wait_for_report(
          [](const json& entry) {
            const json& r = entry["report"];
            return report_of("frame", "https://evil.example/shell/frame.html")(entry) &&
                   r.value("parent", "").starts_with("https://localhost/");
          },
          30s);
      if (in_main) frame = (*in_main)["report"];
      std::this_thread::sleep_for(300ms);  // a probe that got through would have arrived by now
      (void)app.exit(0);
    }).detach();
    return {};
  });
  auto code = builder.run(std::move(context));
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, 0);

  ASSERT_TRUE(granted) << server->describe();
  EXPECT_EQ(
      (*granted)["echo"],
      json({{"ok", {{"echo", {{"x", 1}}}, {"from", "https://localhost/shell/remote.html"}}}}));
  ASSERT_TRUE(other_origin) << server->describe();
  EXPECT_EQ((*other_origin)["api"], "object");
  EXPECT_EQ((*other_origin)["echo"], json({{"err", "Command echo not allowed by ACL"}}));
  ASSERT_TRUE(plain) << server->describe();
  EXPECT_EQ((*plain)["echo"], json({{"err", "Command echo not allowed by ACL"}}));
  ASSERT_TRUE(frame) << server->describe();
  EXPECT_EQ((*frame)["api"], "undefined");
  EXPECT_EQ((*frame)["webkit"], "undefined");
  EXPECT_EQ((*frame)["dispatched"], "blocked");
  EXPECT_EQ((*frame)["topApi"], "unreachable");
  EXPECT_FALSE(frame_probe_called);
}

}  // namespace
}  // namespace orvak::shell
