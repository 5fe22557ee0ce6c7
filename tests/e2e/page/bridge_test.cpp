// The desktop bridge in the real webview: whom it answers, what it passes to the speech commands,
// and that a stop before any probe calls nothing.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "page_session.hpp"

namespace orvak::e2e {
namespace {

using Argv = std::vector<std::string>;

// Percent-encodes everything but unreserved characters, for a query value.
std::string encode(const std::string& text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

class Bridge : public PageSession {
 protected:
  std::optional<Json> frame_report(const std::string& who) {
    auto r = server_->wait_for_report(
        [&](const Json& e) {
          return report_where("kind", "frame")(e) && e["report"].value("who", "") == who;
        },
        20s);
    if (!r) return std::nullopt;
    return r->at("report");
  }
  std::vector<std::string> spoken() {
    std::vector<std::string> texts;
    for (const auto& argv : bin_.calls("spd-say")) {
      if (argv.size() >= 2 && argv[argv.size() - 2] == "--") texts.push_back(argv.back());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
  }
};

TEST_F(Bridge, AnswersTrustedSendersOnly) {
  // Test builds trust the test certificate per host when a top-level page first meets it, not in
  // frames: the window visits each frame's host once on its way to the bridge page.
  start_driven();
  std::string next = std::string(panel_origin) + "/app/dictionary/bridge.html";
  for (const char* hop :
       {"https://localhost:8443", "https://tolo.orvak.test", "https://evil.example"}) {
    next = std::string(hop) + "/hop.html?next=" + encode(next);
  }
  EXPECT_EQ(run("setTimeout(() => { location.href = " + Json(next).dump() + "; }, 100); return 1;"),
            ok(1));
  // The page posts a stop first, before anything has probed: it calls nothing at all.
  auto stop = server_->wait_for_report(report_where("kind", "stop-sent"), 30s);
  ASSERT_TRUE(stop) << context();
  EXPECT_TRUE(bin_.calls("which").empty()) << "a stop before the probe ran the probe";
  EXPECT_TRUE(bin_.calls("spd-say").empty()) << "a stop before the probe ran spd-say";

  struct Case {
    std::string who;
    bool pong;
  };
  const Case cases[] = {
      {"top", true},         // the page's own origin
      {"tolo", true},        // a subdomain of the maker's domain
      {"localhost", true},   // localhost on another port
      {"evil", false},       // a foreign origin
      {"sandboxed", false},  // "null", while the page's own origin is not
  };
  for (const auto& c : cases) {
    auto report = frame_report(c.who);
    ASSERT_TRUE(report) << "no report from " << c.who << "\n" << context();
    EXPECT_EQ(report->at("pong"), c.pong) << c.who;
  }
  // Trusted speaks reach spd-say, others never do.
  const std::vector<std::string> expected = {"from-localhost", "from-tolo", "from-top"};
  EXPECT_TRUE(wait_until([&] { return spoken().size() >= expected.size(); }, 10s)) << context();
  EXPECT_EQ(spoken(), expected);
  // One probe for the whole page, however many pings and speaks came in.
  // tts_available once for the whole page, however many pings came in; tts_speak probes itself.
  EXPECT_EQ(bin_.calls("which").size(), 1 + expected.size());
}

TEST_F(Bridge, PassesTheCutTextLanguageAndRate) {
  start_driven();
  // Through the page's own window, as a panel in the top frame posts to its parent.
  const auto answer = run(R"(
    postMessage({type: "orvak.tts.ping"}, "*");
    await new Promise((r) => setTimeout(r, 800));
    postMessage({type: "orvak.tts.speak", text: "   " + "b".repeat(397) + "   tail", lang: "", rate: 2}, "*");
    postMessage({type: "orvak.tts.speak", text: "rate", rate: 2.5}, "*");
    postMessage({type: "orvak.tts.speak", text: "nolang", rate: "1.5"}, "*");
    postMessage({type: "orvak.tts.speak", text: "split" + "c".repeat(394) + "\u{1F600}", rate: 0.5}, "*");
    postMessage({type: "orvak.tts.speak", text: " \n "}, "*");
    postMessage("orvak.tts.speak", "*");
    await new Promise((r) => setTimeout(r, 1500));
    return window.__ORVAK_DESKTOP__;)");
  EXPECT_EQ(answer, ok(true));
  ASSERT_TRUE(wait_until([&] { return spoken().size() >= 4; }, 10s)) << context();
  std::vector<Argv> runs;
  for (const auto& argv : bin_.calls("spd-say")) {
    if (argv != Argv{"-C"}) runs.push_back(argv);
  }
  std::sort(runs.begin(), runs.end());
  std::vector<Argv> expected = {
      {"-r", "100", "-l", "", "--", std::string(397, 'b')},
      {"-r", "0", "-l", "fa", "--", "rate"},
      {"-r", "0", "-l", "fa", "--", "nolang"},
      // The cut at 400 units split the last character: the half that is left is no character.
      {"-r", "-50", "-l", "fa", "--", "split" + std::string(394, 'c')},
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(runs, expected);
}

}  // namespace
}  // namespace orvak::e2e
