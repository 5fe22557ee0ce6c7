// The real program in a real window: start address, title, the main window's globals, the
// own-page commands and who may reach them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "orvak/build_settings.hpp"
#include "orvak/config/context.hpp"
#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/wait.hpp"
#include "orvak/e2e/x11.hpp"

namespace orvak::e2e {
namespace {

const std::string panel_address(settings::panel_start_address);
const std::string persian_title =
    "\xD9\x88\xD8\xA7\xDA\x98\xD9\x87\xE2\x80\x8C\xD9\x86\xD8\xA7\xD9\x85\xD9\x87\xD9\x94";

std::string read_page(const std::string& name) {
  std::ifstream in(std::filesystem::path(std::getenv("ORVAK_APP_E2E_PAGES")) / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every host serves the same test pages: the panel page stands at the panel's own path.
Json page_routes() {
  const auto route = [](std::string path, std::string file, std::string type) {
    return Json{{"path", std::move(path)},
                {"content_type", std::move(type)},
                {"body_text", read_page(file)}};
  };
  const std::string html = "text/html; charset=utf-8";
  return Json::array({
      route("/app/dictionary", "panel.html", html),
      route("/app/other.html", "panel.html", html),
      route("/app/frame.html", "frame.html", html),
      route("/app/probe.html", "probe.html", html),
      route("/app/relay.html", "relay.html", html),
      route("/app/calls.js", "calls.js", "text/javascript; charset=utf-8"),
      route("/app/wait.html", "wait.html", html),
      // The same page, slow to answer: a navigation to it stays under way for 3 s.
      [&] {
        Json slow = route("/app/slow.html", "wait.html", html);
        slow["delay_ms"] = 3000;
        return slow;
      }(),
      Json{{"path", "/app/redirect"}, {"status", 302}, {"headers", {{"Location", "{{query.to}}"}}}},
  });
}

// Percent-encodes everything but unreserved characters, as a query value.
std::string query_escape(const std::string& text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += {'%', hex[c >> 4], hex[c & 15]};
    }
  }
  return out;
}

Json command_results(const Json& report) {
  Json by_name = Json::array();
  for (const auto& c : report.at("commands")) by_name.push_back(c);
  return by_name;
}

Json ok(const std::string& name, const Json& value) {
  return Json{{"name", name}, {"ok", value}};
}
Json ok_null(const std::string& name) {
  return ok(name, nullptr);
}
Json err(const std::string& name, const std::string& text) {
  return Json{{"name", name}, {"err", text}};
}

class AppE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
    auto found = program_from_env("ORVAK_PROGRAM");
    ASSERT_TRUE(found) << "ORVAK_PROGRAM does not name the program";
    program_ = *found;
    auto started = Server::start({.routes = page_routes()});
    ASSERT_TRUE(started) << started.error();
    server_.emplace(std::move(*started));
  }

  // The program with a plain English or Persian locale and the given arguments.
  Process launch(std::vector<std::string> args, const std::string& lang = "C.UTF-8",
                 const std::filesystem::path& program = {}) {
    std::vector<std::string> argv = {(program.empty() ? program_ : program).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto p = Process::start({.argv = argv,
                             .env = {{"LANG", lang},
                                     {"LC_ALL", std::nullopt},
                                     {"LC_MESSAGES", std::nullopt},
                                     {"LANGUAGE", std::nullopt},
                                     {"ORVAK_SHARED_SIGNIN", "0"}}});
    if (!p) ADD_FAILURE() << p.error();
    return std::move(*p);
  }

  std::optional<Json> report(const std::string& kind, const std::string& href_prefix,
                             std::chrono::milliseconds timeout = 30s) {
    auto entry = server_->wait_for_report(
        [&](const Json& e) {
          const Json& r = e["report"];
          return r.is_object() && r.value("kind", "") == kind &&
                 r.value("href", std::string(href_prefix)).starts_with(href_prefix);
        },
        timeout);
    if (!entry) return std::nullopt;
    return (*entry)["report"];
  }

  std::string context(Process& p) { return p.describe() + "\n" + server_->describe(); }

  std::filesystem::path program_;
  std::optional<Server> server_;
};

TEST_F(AppE2E, MainOpensMaximizedWithPersianTitleAndPageGlobals) {
  auto app = launch({}, "fa_IR.UTF-8");
  auto x = XSession::open();
  ASSERT_TRUE(x) << x.error();
  auto window = x->wait_for_window(
      [&](const WindowInfo& w) { return w.pid == app.pid() && w.maximized && w.mapped; }, 30s);
  ASSERT_TRUE(window) << "no maximized window\n" << context(app);
  EXPECT_EQ(window->title, persian_title);

  auto globals = report("globals", panel_address);
  ASSERT_TRUE(globals) << "the panel page did not report\n" << context(app);
  EXPECT_EQ(globals->at("href"), panel_address);
  EXPECT_EQ(globals->at("panelUrl"), panel_address);
  EXPECT_EQ(globals->at("bootLang"), "fa");
  EXPECT_EQ(globals->at("shell"), "object");
  EXPECT_EQ(globals->at("invoke"), "function");
  EXPECT_EQ(globals->at("prototypeFrozen"), false);

  // Inner frames, of the same origin and of another, get none of the top frame's scripts, and
  // the one of another origin cannot reach the top frame's page-side API.
  for (const std::string origin : {"https://evil.example", "https://app.orvak.test"}) {
    auto frame = server_->wait_for_report(
        [&](const Json& e) {
          return e["report"].is_object() && e["report"].value("kind", "") == "frame" &&
                 e["report"].value("origin", "") == origin;
        },
        20s);
    ASSERT_TRUE(frame) << "no report of the frame of " << origin << "\n" << context(app);
    const Json& r = frame->at("report");
    EXPECT_EQ(r.at("panelUrl"), "undefined") << origin;
    EXPECT_EQ(r.at("bootLang"), "undefined") << origin;
    EXPECT_EQ(r.at("shell"), "undefined") << origin;
    EXPECT_EQ(r.at("desktop"), "undefined") << origin;
    EXPECT_EQ(r.at("handler"), "undefined") << origin;
    if (origin == "https://evil.example") {
      EXPECT_EQ(r.at("top"), "blocked");
      EXPECT_EQ(r.at("event"), "blocked");
    }
  }
}

TEST_F(AppE2E, OwnPageCommandsFromThePanel) {
  auto app = launch({});
  auto commands = report("commands", panel_address);
  ASSERT_TRUE(commands) << context(app);
  EXPECT_EQ(
      command_results(*commands),
      Json::array({ok_null("orvak_app_ready"), ok_null("orvak_gate_open"),
                   ok_null("orvak_gate_show"), ok_null("orvak_app_ready"),
                   err("tolo_devtools", "Command tolo_devtools not found"),
                   err("orvak_not_a_command", "Command orvak_not_a_command not allowed by ACL"),
                   ok("plugin:app|name", "Orvak-dictionary"), ok("plugin:app|version", "1.0.0"),
                   ok("plugin:app|identifier", "io.orvak.desktop.dictionary")}));
  auto x = XSession::open();
  ASSERT_TRUE(x) << x.error();
  auto window = x->wait_for_window(
      [&](const WindowInfo& w) { return w.pid == app.pid() && w.maximized; }, 10s);
  ASSERT_TRUE(window) << context(app);
  EXPECT_EQ(window->title, "Dictionary");

  // The window has no icon of its own, so it shows the application's default icon, pixel for
  // pixel (the window manager's property holds width, height, then ARGB words).
  auto xprop = Process::start(
      {.argv = {"xprop", "-id", std::to_string(window->id), "-notype", "32c", "_NET_WM_ICON"}});
  ASSERT_TRUE(xprop) << xprop.error();
  ASSERT_EQ(xprop->wait_exit(10s), 0) << xprop->describe();
  std::string values = xprop->out();
  values = values.substr(values.find('=') + 1);
  std::vector<std::uint32_t> words;
  for (std::stringstream in(values); in.good();) {
    unsigned long word = 0;
    char comma = 0;
    if (in >> word) words.push_back(static_cast<std::uint32_t>(word));
    in >> comma;
  }
  const auto icon = config::default_window_icon();
  ASSERT_EQ(words.size(), 2 + 32u * 32u) << xprop->out().substr(0, 200);
  EXPECT_EQ(words[0], 32u);
  EXPECT_EQ(words[1], 32u);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < 32u * 32u; ++i) {
    const auto* p = &icon.pixels[i * 4];
    const std::uint32_t argb = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                               (std::uint32_t{p[1]} << 8) | p[2];
    differing += words[2 + i] != argb;
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_TRUE(app.running()) << context(app);
}

TEST_F(AppE2E, HttpOtherHostsAndSiblingPagesAreRefused) {
  // The panel page sends the window on: plain http on the panel host, then another host, then a
  // subdomain of the maker's domain that the access-control list admits but that is not the
  // panel's own host.
  const std::string www = "https://www.orvak.test/app/probe.html";
  const std::string evil = "https://evil.example/app/probe.html?to=" + query_escape(www);
  const std::string http = "http://app.orvak.test/app/probe.html?to=" + query_escape(evil);
  auto app = launch({"https://app.orvak.test/app/dictionary?to=" + query_escape(http)});

  auto plain = report("probe", "http://app.orvak.test/");
  ASSERT_TRUE(plain) << context(app);
  EXPECT_EQ(command_results(*plain),
            Json::array({err("orvak_app_ready", "Command orvak_app_ready not allowed by ACL"),
                         err("orvak_gate_open", "Command orvak_gate_open not allowed by ACL"),
                         err("orvak_gate_show", "Command orvak_gate_show not allowed by ACL")}));
  auto foreign = report("probe", "https://evil.example/");
  ASSERT_TRUE(foreign) << context(app);
  EXPECT_EQ(command_results(*foreign),
            Json::array({err("orvak_app_ready", "Command orvak_app_ready not allowed by ACL"),
                         err("orvak_gate_open", "Command orvak_gate_open not allowed by ACL"),
                         err("orvak_gate_show", "Command orvak_gate_show not allowed by ACL")}));
  auto sibling = report("probe", www);
  ASSERT_TRUE(sibling) << context(app);
  EXPECT_EQ(command_results(*sibling),
            Json::array({err("orvak_app_ready", "ready: not the application's own page"),
                         err("orvak_gate_open", "gate: not the application's own page"),
                         err("orvak_gate_show", "gate: not the application's own page")}));
}

TEST_F(AppE2E, OnlyThePanelPageItselfPassesWhileANavigationIsUnderWay) {
  // The panel page goes to a slow panel-host address, which sends the window to a page on the
  // sibling host; that page goes through a redirect to a slow panel-host address, so the
  // webview shows the panel host while the sibling's page still runs and calls.
  const std::string end = "https://app.orvak.test/app/slow.html?step=end";
  const std::string sibling =
      "https://tolo.orvak.test/app/wait.html?step=sibling&go=" +
      query_escape("https://tolo.orvak.test/app/redirect?to=" + query_escape(end));
  const std::string landed =
      "https://app.orvak.test/app/slow.html?step=landed&go=" + query_escape(sibling);
  auto app = launch({"https://app.orvak.test/app/wait.html?step=panel&go=" + query_escape(landed)});

  const Json own = Json::array(
      {ok_null("orvak_gate_open"), ok("orvak_signin_state", Json{{"signed_in", false}})});
  const Json refused = Json::array({err("orvak_gate_open", "gate: not the application's own page"),
                                    err("orvak_signin_state", "no")});
  const struct {
    const char* step;
    const char* phase;
    int at;
    const Json& commands;
  } expected[] = {
      {"panel", "rest", 0, own},
      {"panel", "loading", 700, own},
      {"panel", "loading", 1500, own},
      {"landed", "rest", 0, own},
      {"sibling", "rest", 0, refused},
      {"sibling", "loading", 700, refused},
      {"sibling", "loading", 1500, refused},
      {"end", "rest", 0, own},
  };
  for (const auto& e : expected) {
    const auto entry = server_->wait_for_report(
        [&](const Json& j) {
          const Json& r = j["report"];
          return r.is_object() && r.value("kind", "") == "wait" && r.value("step", "") == e.step &&
                 r.value("phase", "") == e.phase && r.value("at", -1) == e.at;
        },
        30s);
    ASSERT_TRUE(entry) << "no report of " << e.step << " " << e.phase << " " << e.at << "\n"
                       << context(app);
    EXPECT_EQ(command_results(entry->at("report")), e.commands)
        << e.step << " " << e.phase << " " << e.at << ": " << entry->dump();
  }
}

TEST_F(AppE2E, StartAddressOnThePanelHostOpensAsGiven) {
  // Host in capitals: accepted, and the page learns the address exactly as it was passed.
  const std::string given = "https://APP.orvak.test/app/other.html?x=1#part";
  auto app = launch({given, "https://evil.example/ignored"});
  auto globals = report("globals", "https://app.orvak.test/app/other.html");
  ASSERT_TRUE(globals) << context(app);
  EXPECT_EQ(globals->at("href"), "https://app.orvak.test/app/other.html?x=1#part");
  EXPECT_EQ(globals->at("panelUrl"), given);
  EXPECT_EQ(globals->at("bootLang"), "");
}

TEST_F(AppE2E, ForeignStartAddressFallsBackToThePanel) {
  // Only the first argument counts: an acceptable second one changes nothing.
  auto app =
      launch({"https://evil.example/app/other.html", "https://app.orvak.test/app/other.html"});
  auto globals = report("globals", panel_address);
  ASSERT_TRUE(globals) << context(app);
  EXPECT_EQ(globals->at("panelUrl"), panel_address);
  // The panel page has a frame of evil.example; neither argument is ever loaded.
  for (const auto& r : server_->requests()) {
    EXPECT_NE(r.value("path", ""), "/app/other.html") << r.dump();
  }
}

TEST_F(AppE2E, SignoutSwitchOpensNoWindow) {
  auto app = launch({"https://app.orvak.test/app/other.html", "--orvak-signout"});
  const auto status = app.wait_exit(30s);
  ASSERT_TRUE(status) << "the sign-out mode did not end\n" << context(app);
  EXPECT_TRUE(*status == 0 || *status == 2) << *status << "\n" << context(app);
  auto x = XSession::open();
  ASSERT_TRUE(x) << x.error();
  EXPECT_TRUE(x->windows_of(app.pid()).empty());
  EXPECT_TRUE(server_->requests().empty()) << server_->describe();
}

TEST_F(AppE2E, StubPageIsALocalCallerButNotTheOwnPage) {
  // The probe runs the program's own setup hook and dispatcher with an empty start address, so
  // the window opens the stub page; a script added to the probe's pages calls the commands there.
  auto probe = program_from_env("ORVAK_STUB_PROBE");
  ASSERT_TRUE(probe) << "ORVAK_STUB_PROBE does not name the probe";
  auto app = launch({"", std::string(std::getenv("ORVAK_APP_E2E_PAGES")) + "/stub_probe.js"},
                    "C.UTF-8", *probe);
  auto stub = report("stub", "orvak://localhost/");
  ASSERT_TRUE(stub) << context(app);
  EXPECT_EQ(stub->at("href"), "orvak://localhost/index.html");
  EXPECT_EQ(stub->at("panelUrl"), "");
  EXPECT_EQ(stub->at("bootLang"), "");
  EXPECT_EQ(stub->at("evalAllowed"), true);
  EXPECT_EQ(command_results(*stub),
            Json::array({err("orvak_gate_open", "gate: not the application's own page"),
                         err("orvak_gate_show", "gate: not the application's own page"),
                         err("orvak_app_ready", "ready: not the application's own page")}));
}

}  // namespace
}  // namespace orvak::e2e
