// The access-control list in the real program: what the main window's page may call, what a
// panel window under the default label may not, and an event from the native side reaching a
// page's listener byte for byte.
#include <gtest/gtest.h>

#include <thread>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/standins.hpp"
#include "orvak/e2e/wait.hpp"
#include "orvak/e2e/x11.hpp"

namespace orvak::e2e {
namespace {

Json ok(const Json& value) {
  return Json{{"ok", value}};
}
Json refused(const std::string& key) {
  return Json{{"err", "Command " + key + " not allowed by ACL"}};
}

TEST(AclE2E, MainPageCallsGrantedBuiltinsAndADefaultPanelWindowCallsNothing) {
  if (!in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
  const auto program = program_from_env("ORVAK_PROGRAM");
  ASSERT_TRUE(program) << "ORVAK_PROGRAM does not name the program";
  auto server = Server::start({.pages = {std::getenv("ORVAK_ACL_E2E_PAGES")}});
  ASSERT_TRUE(server) << server.error();

  // Speech stand-ins show whether a call reached the dispatcher.
  StandIns stand_ins;
  stand_ins.add({.name = "which"});
  stand_ins.add({.name = "spd-say"});
  auto app = Process::start({.argv = {program->string(), "https://app.orvak.test/acl/main.html"},
                             .env = {{"LANG", "C.UTF-8"},
                                     {"LC_ALL", std::nullopt},
                                     {"LC_MESSAGES", std::nullopt},
                                     {"LANGUAGE", std::nullopt},
                                     {"ORVAK_SHARED_SIGNIN", "0"},
                                     {"PATH", stand_ins.path()}}});
  ASSERT_TRUE(app) << app.error();
  auto context = [&] { return app->describe() + "\n" + server->describe(); };

  auto main = server->wait_for_report(report_where("kind", "main"), 40s);
  ASSERT_TRUE(main) << "the main window's page did not report\n" << context();
  const Json& r = main->at("report");
  auto x = XSession::open();
  ASSERT_TRUE(x) << x.error();
  auto window = x->wait_for_window([&](const WindowInfo& w) { return w.pid == app->pid(); }, 10s);
  ASSERT_TRUE(window) << context();
  EXPECT_EQ(r.at("title"), ok(window->title));
  EXPECT_EQ(r.at("version"), ok("1.0.0"));
  EXPECT_EQ(r.at("name"), ok("Orvak-dictionary"));
  EXPECT_EQ(r.at("identifier"), ok("io.orvak.desktop.dictionary"));
  EXPECT_EQ(r.at("setSize"), refused("plugin:window|set_size"));
  EXPECT_EQ(r.at("clear"), refused("plugin:webview|clear_all_browsing_data"));
  EXPECT_EQ(r.at("speak"), ok(nullptr));
  EXPECT_EQ(r.at("listen"), ok(nullptr));
  EXPECT_TRUE(r.at("begin").contains("ok")) << r.at("begin");
  EXPECT_EQ(r.at("chunk2"), ok(8));
  // The payload text the native side wrote, key order and all.
  EXPECT_EQ(r.at("events"), Json::array({R"({"received":4,"total":8,"percent":50})",
                                         R"({"received":8,"total":8,"percent":100})"}))
      << context();
  ASSERT_TRUE(wait_until([&] { return !stand_ins.calls("spd-say").empty(); }, 5s))
      << "the main window's tts_speak did not reach the dispatcher\n"
      << context();

  auto opened = server->wait_for_report(report_where("kind", "opened"), 15s);
  ASSERT_TRUE(opened) << context();
  EXPECT_EQ(opened->at("report").at("opened"), ok(nullptr));
  const auto speech_calls = stand_ins.calls("spd-say").size();
  const auto which_calls = stand_ins.calls("which").size();

  auto game = server->wait_for_report(report_where("kind", "game"), 30s);
  ASSERT_TRUE(game) << "the orvak-game window's page did not report\n" << context();
  const Json& g = game->at("report");
  EXPECT_EQ(g.at("href"), "https://app.orvak.test/acl/game.html");
  EXPECT_EQ(g.at("shell"), "object");
  EXPECT_EQ(g.at("speak"), refused("tts_speak"));
  EXPECT_EQ(g.at("listen"), refused("plugin:event|listen"));
  EXPECT_EQ(g.at("title"), refused("plugin:window|title"));
  // The refused tts_speak never reached the dispatcher.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(stand_ins.calls("spd-say").size(), speech_calls);
  EXPECT_EQ(stand_ins.calls("which").size(), which_calls);
  EXPECT_TRUE(app->running()) << context();
}

}  // namespace
}  // namespace orvak::e2e
