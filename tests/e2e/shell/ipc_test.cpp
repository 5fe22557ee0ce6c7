// A page of the shell's own asset scheme calls commands through the page-side API, listens to
// events, and reports what it saw with one command; inner frames, a window that no grant names
// and a window that closes under a call complete the picture. The loop only records; every
// check runs after run() has returned.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "orvak/shell/app.hpp"
#include "pages.hpp"

namespace orvak::shell {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Turns rows of command and label pattern into the table. Rows with the same command add up,
// because each one is appended to that command's list. All grants are for local pages.
ResolvedCommandTable grants(std::initializer_list<std::pair<const char*, const char*>> rows) {
  ResolvedCommandTable table;
  for (const auto& [key, label] : rows) {
    CommandGrant grant{LocalContext{}};
    grant.window_labels.push_back(*WindowLabelPattern::compile(label));
    table.allowed[key].push_back(std::move(grant));
  }
  return table;
}

Context ipc_context() {
  Context c;
  c.assets.insert("/index.html", std::string(test_pages::main_page));
  c.assets.insert("/frame.html", std::string(test_pages::frame_page));
  c.assets.insert("/guest.html", std::string(test_pages::guest_page));
  c.assets.insert("/closing.html", std::string(test_pages::closing_page));
  c.global_scripts.emplace_back(page_api_script());
  // "granted_unhandled" has a row here but no branch in test_handler(), which keeps "not found"
  // apart from "not allowed". "frame_probe" is granted to every label, so the list would not be
  // what stops an inner frame. "clos*" fits the label "closer".
  c.acl = grants({
      {"echo", "main"},
      {"fail", "main"},
      {"granted_unhandled", "main"},
      {"async_echo", "main"},
      {"drop", "main"},
      {"bytes_len", "main"},
      {"emit_native", "main"},
      {"report", "main"},
      {"frame_probe", "*"},
      {"caller", "main"},
      {"plugin:menu|no_such_command", "main"},
      {"plugin:event|listen", "main"},
      {"plugin:event|unlisten", "main"},
      {"plugin:event|emit", "main"},
      {"report_guest", "*"},
      {"slow_reply", "clos*"},
      {"close_me", "clos*"},
  });
  return c;
}

// Shared by the handler, the spawned job and the test body. The mutex guards the reports and the
// URL while the loop runs; the test body reads them without it, after run() has returned.
struct Seen {
  std::mutex mutex;
  json main_report;
  json guest_report;
  std::atomic<bool> frame_probe_called{false};
  std::atomic<bool> slow_reply_sent{false};
  std::atomic<bool> closer_window_gone{false};
  std::string caller_url;
};

WindowOptions page_window(std::string label, std::string asset) {
  WindowOptions o;
  o.label = std::move(label);
  o.url = WindowUrl::asset(std::move(asset));
  // Must read o.label, since the parameter has been moved from by now.
  o.title = o.label;
  o.inner_size = {800, 600};
  return o;
}

// Also drives the scenario: "report" opens the guest window, "report_guest" opens the closing one,
// and "slow_reply" ends the loop with 0. If one page never reports, the later windows never open.
bool test_handler(Seen& seen, App& app, Call& call) {
  const std::string& n = call.name;
  // Gives null JSON when the call carries bytes. It refers to `call`, so it must not be used once
  // the call has been moved into a job.
  auto args = [&]() -> json {
    auto* j = std::get_if<json>(&call.args);
    return j ? *j : json();
  };
  if (n == "echo") {
    call.reply.ok(args());
  } else if (n == "fail") {
    call.reply.err("it failed: \"quoted\"");
  } else if (n == "async_echo") {
    // The job takes the call over and answers later, away from the handler. The page has 500 of
    // these under way at once and checks that each reply reaches its own call.
    app.spawn([c = std::move(call)]() mutable { c.reply.ok(std::get<json>(c.args)); });
  } else if (n == "drop") {
    // The job ends without answering. The call is destroyed with it, and the page must get an
    // error instead of waiting forever.
    app.spawn([c = std::move(call)]() mutable { (void)c; });
  } else if (n == "bytes_len") {
    auto* bytes = std::get_if<Bytes>(&call.args);
    if (!bytes) {
      call.reply.err("no bytes");
    } else {
      // The page sends 1, 2, 3 and 250. Their sum of 256 does not fit a byte, and it comes out
      // right only if 250 is read as unsigned.
      int sum = 0;
      for (auto b : *bytes) sum += b;
      call.reply.ok({{"size", bytes->size()}, {"sum", sum}});
    }
  } else if (n == "emit_native") {
    // The payload is passed as text with "b" before "a". Parsing it into this JSON type and
    // writing it again would sort the keys, which the check of the events would show.
    auto r1 = app.emit("tick", R"({"b":1,"a":[2,{"d":3,"c":4}]})");
    auto r2 = app.emit("other", "1");
    auto r3 = app.emit("tick", "{not json");
    call.reply.ok({{"tick", r1.has_value()}, {"other", r2.has_value()}, {"bad", r3.has_value()}});
  } else if (n == "report") {
    {
      std::lock_guard lock(seen.mutex);
      seen.main_report = args();
      seen.caller_url = call.caller_url;
    }
    call.reply.ok(nullptr);
    (void)app.create_window(page_window("guest", "guest.html"));
  } else if (n == "report_guest") {
    {
      std::lock_guard lock(seen.mutex);
      seen.guest_report = args();
    }
    call.reply.ok(nullptr);
    (void)app.create_window(page_window("closer", "closing.html"));
  } else if (n == "caller") {
    call.reply.ok(call.caller_url);
  } else if (n == "frame_probe") {
    seen.frame_probe_called = true;
    call.reply.ok(nullptr);
  } else if (n == "slow_reply") {
    // Captures are initialised in the order written, so the window has to be copied before the
    // call is moved from.
    app.spawn([&seen, app, w = call.window, c = std::move(call)]() mutable {
      // Waits at most 250 x 20 ms = 5 s for "close_me" to take the window away.
      for (int i = 0; i < 250 && w.alive(); ++i) std::this_thread::sleep_for(20ms);
      seen.closer_window_gone = !w.alive();
      // Answers a page that no longer exists. The flag is set after this returns, so it also shows
      // that the late reply came through.
      c.reply.ok("late");
      seen.slow_reply_sent = true;
      // Leaves the loop time to deal with the late reply before the exit ends it.
      std::this_thread::sleep_for(300ms);
      (void)app.exit(0);
    });
  } else if (n == "close_me") {
    (void)call.window.close();
    call.reply.ok(nullptr);
  } else {
    return false;
  }
  return true;
}

TEST(ShellIpc, PagesCallCommandsAndHearEventsThroughTheirTopFrameOnly) {
  Seen seen;
  Builder builder;
  builder.invoke_handler([&](App& app, Call& call) { return test_handler(seen, app, call); });
  builder.setup([](App& app) -> std::expected<void, std::string> {
    // A watchdog: if the pages hang, the loop ends after 60 s with 99, which the check below tells
    // from the regular 0.
    std::thread([app] {
      std::this_thread::sleep_for(60s);
      (void)app.exit(99);
    }).detach();
    auto o = page_window("main", "index.html");
    // Records whether the page API was already there when this script ran, and leaves a mark that
    // the inner frames must not have.
    o.init_scripts = {
        "window.__initSawApi = typeof window.__ORVAK_SHELL__; window.__initRan = true;"};
    auto w = app.create_window(o);
    if (!w) return std::unexpected(w.error());
    return {};
  });
  auto code = builder.run(ipc_context());
  ASSERT_TRUE(code) << code.error();
  ASSERT_EQ(*code, 0) << "99 means the pages never finished";

  const json& r = seen.main_report;
  ASSERT_TRUE(r.is_object()) << "main never reported";
  EXPECT_EQ(seen.caller_url, "orvak://localhost/index.html");
  EXPECT_EQ(r["initSawApi"], "object");
  EXPECT_EQ(r["pageSeesHandler"], "undefined");
  // The NUL is added by itself because a literal converted to a string would end there.
  std::string odd = "\u00e9\u2028";
  odd.push_back('\0');
  EXPECT_EQ(r["echo"], json({{"ok", {{"a", {1, "x", {{"b", nullptr}}}}, {"u", odd}}}}));
  EXPECT_EQ(r["noArgs"], json({{"ok", json::object()}}));
  EXPECT_EQ(r["fail"], json({{"err", "it failed: \"quoted\""}}));
  EXPECT_EQ(r["unhandled"], json({{"err", "Command granted_unhandled not found"}}));
  EXPECT_EQ(r["refused"], json({{"err", "Command not_in_table not allowed by ACL"}}));
  EXPECT_EQ(r["async"], json({{"ok", {{"v", 5}}}}));
  EXPECT_EQ(r["dropped"], json({{"err", "Command drop ended without a reply"}}));
  EXPECT_EQ(r["bytes"], json({{"ok", {{"size", 4}, {"sum", 256}}}}));
  EXPECT_EQ(r["bigLength"], 8 * 1024 * 1024);
  EXPECT_EQ(r["manyInOrder"], true);
  EXPECT_EQ(r["notProvided"],
            json({{"err",
                   "Command plugin:menu|no_such_command is allowed, but this window shell does not "
                   "provide it"}}));
  EXPECT_EQ(r["builtinRefused"], json({{"err", "Command plugin:window|close not allowed by ACL"}}));
  EXPECT_EQ(r["badPayload"], json({{"err", "event payload is not JSON"}}));
  // The native payload keeps its key order; the page's own emit reaches it too; after unlisten
  // nothing more arrives.
  EXPECT_EQ(r["events"], json({R"(tick {"b":1,"a":[2,{"d":3,"c":4}]})", R"(tick {"z":1})"}));
  // A reply is the call's id, a line break, then "!" with an error or "=" with a JSON value. Here
  // the name was the number 7, not a string.
  EXPECT_EQ(r["forged"], "424242\n!malformed call: no command name");
  EXPECT_EQ(r["spoofed"], "424243\n=\"orvak://localhost/index.html\"");
  // These come in pairs with the same unreadable bytes: a refused command gets the list's answer,
  // a granted one the decoding error. So the list is asked before the arguments are read.
  EXPECT_EQ(r["refusedUnread"], "424244\n!Command not_in_table not allowed by ACL");
  EXPECT_EQ(r["allowedUnreadable"], "424245\n!malformed call: bytes are not base64 text");
  EXPECT_EQ(r["refusedLongUnread"], "424246\n!Command not_in_table not allowed by ACL");
  EXPECT_EQ(r["allowedLongUnreadable"], "424247\n!malformed call: bytes are not base64 text");
  EXPECT_EQ(r["apartRefusedUnread"], "424248\n!Command not_in_table not allowed by ACL");
  EXPECT_EQ(r["apartTaken"], "424249\n=" + json({{"held", 1}}).dump());
  // The held {"stale":1} gives way to the call's own arguments. The next call brings none and
  // fails, so the held text was not kept for it.
  EXPECT_EQ(r["apartDropped"], "424250\n=" + json({{"fresh", 2}}).dump());
  EXPECT_EQ(r["apartNotKept"], "424251\n!malformed call: the arguments are not JSON");

  const json& frames = r["frames"];
  for (const char* f : {"local", "foreign"}) {
    EXPECT_EQ(frames[f]["api"], "undefined") << f;
    EXPECT_EQ(frames[f]["init"], "undefined") << f;
    EXPECT_EQ(frames[f]["webkit"], "undefined") << f;
  }
  EXPECT_EQ(frames["foreign"]["dispatched"], "blocked");
  EXPECT_FALSE(seen.frame_probe_called);

  const json& g = seen.guest_report;
  ASSERT_TRUE(g.is_object()) << "guest never reported";
  // The guest has the API object but no grant for these commands: having the API gives a page no
  // rights.
  EXPECT_EQ(g["api"], "object");
  EXPECT_EQ(g["echoRefused"], "Command echo not allowed by ACL");
  EXPECT_EQ(g["listenRefused"], "Command plugin:event|listen not allowed by ACL");

  EXPECT_TRUE(seen.closer_window_gone);
  EXPECT_TRUE(seen.slow_reply_sent);
}

}  // namespace
}  // namespace orvak::shell
