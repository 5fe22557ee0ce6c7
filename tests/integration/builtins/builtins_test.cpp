// The shell's built-in commands as a page calls them: a real window under Xvfb, a page of the
// shell's own assets, and the application's real access-control table. The page calls each
// built-in and hands every answer to a "report" command; the test checks them after the loop.
#include <glib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "builtins/builtin.hpp"
#include "orvak/config/acl.hpp"
#include "orvak/shell/app.hpp"
#include "shell_fixture.hpp"

namespace orvak::shell {
namespace {

using nlohmann::json;

// The calls the page makes, in order, with their arguments.
constexpr std::string_view page = R"html(<!doctype html><html><body><script>
(async () => {
  const invoke = window.__ORVAK_SHELL__.core.invoke;
  const calls = [
    ['plugin:app|name'], ['plugin:app|version'], ['plugin:app|identifier'],
    ['plugin:app|shell_version'], ['plugin:app|supports_multiple_windows'],
    ['plugin:app|bundle_type'],
    ['plugin:app|register_listener', {event: 'x', handler: 1}],
    ['plugin:app|remove_listener', {event: 'x', id: 1}],
    ['plugin:app|register_listener', {event: 'x'}],
    ['plugin:window|title'], ['plugin:window|inner_size'], ['plugin:window|outer_size'],
    ['plugin:window|inner_position'], ['plugin:window|outer_position'],
    ['plugin:window|scale_factor'], ['plugin:window|theme'], ['plugin:window|is_focused'],
    ['plugin:window|is_visible'], ['plugin:window|is_resizable'], ['plugin:window|is_maximized'],
    ['plugin:window|is_fullscreen'], ['plugin:window|is_minimized'],
    ['plugin:window|is_decorated'], ['plugin:window|is_closable'],
    ['plugin:window|get_all_windows'], ['plugin:window|available_monitors'],
    ['plugin:window|current_monitor'], ['plugin:window|primary_monitor'],
    ['plugin:window|monitor_from_point', {x: 10, y: 10}],
    ['plugin:window|monitor_from_point', {x: -50, y: -50}],
    ['plugin:window|monitor_from_point', {x: 'left'}],
    ['plugin:window|cursor_position'],
    ['plugin:webview|get_all_webviews'], ['plugin:webview|webview_size'],
    ['plugin:webview|webview_position'], ['plugin:webview|internal_toggle_devtools'],
    ['plugin:webview|internal_toggle_devtools'],
    ['plugin:path|join', {paths: ['a', '', 'b/../c']}],
    ['plugin:path|join', {paths: 'a'}],
    ['plugin:path|basename', {path: '/x/y.txt', ext: '.txt'}],
    ['plugin:path|resolve_directory', {directory: 'app_config', path: 'sub'}],
    ['plugin:path|resolve_directory', {directory: 'app_config', path: '../../etc'}],
    ['plugin:path|resolve_directory', {directory: 'nowhere'}],
    ['plugin:window|activity_name'], ['plugin:window|scene_identifier'],
    ['plugin:tray|new', {id: 'lonely', title: 'No host here'}],
    ['plugin:window|set_size', {width: 10, height: 10}], ['plugin:window|close'],
    ['plugin:app|default_window_icon'],
  ];
  const out = [];
  for (const [cmd, args] of calls) {
    try {
      out.push({cmd, ok: await invoke(cmd, args)});
    } catch (e) {
      out.push({cmd, err: String(e)});
    }
  }
  // Images: pixels in and out as bytes, a PNG the page drew, a file outside the application's
  // folders, and a closed resource.
  const image = await invoke('plugin:image|new', {rgba: [1, 2, 3, 4, 5, 6, 7, 8], width: 2, height: 1});
  out.push({cmd: 'image size', ok: await invoke('plugin:image|size', {rid: image})});
  const rgba = await invoke('plugin:image|rgba', {rid: image});
  out.push({cmd: 'image rgba', ok: {typed: rgba instanceof Uint8Array, bytes: Array.from(rgba)}});
  const canvas = document.createElement('canvas');
  canvas.width = 5;
  canvas.height = 3;
  const g = canvas.getContext('2d');
  g.fillStyle = 'rgb(0, 0, 255)';
  g.fillRect(0, 0, 5, 3);
  const png = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  const drawn = await invoke('plugin:image|from_bytes', await png.arrayBuffer());
  out.push({cmd: 'png size', ok: await invoke('plugin:image|size', {rid: drawn})});
  const blue = await invoke('plugin:image|rgba', {rid: drawn});
  out.push({cmd: 'png pixel', ok: Array.from(blue.slice(0, 4))});
  for (const [cmd, args] of [
      ['plugin:image|from_path', {path: '/etc/passwd'}],
      ['plugin:image|from_path', {path: 'relative.png'}],
      ['plugin:image|from_bytes', {bytes: [1, 2, 3]}],
      ['plugin:image|new', {rgba: [1, 2, 3], width: 1, height: 1}],
      ['plugin:resources|close', {rid: image}],
      ['plugin:image|size', {rid: image}],
      ['plugin:resources|close', {rid: image}]]) {
    try {
      out.push({cmd: 'image ' + cmd, ok: await invoke(cmd, args)});
    } catch (e) {
      out.push({cmd: 'image ' + cmd, err: String(e)});
    }
  }
  // The maximize toggle, seen through the window manager.
  const waitFor = async (want) => {
    for (let i = 0; i < 100; i++) {
      if (await invoke('plugin:window|is_maximized') === want) return true;
      await new Promise((r) => setTimeout(r, 50));
    }
    return false;
  };
  await invoke('plugin:window|internal_toggle_maximize');
  out.push({cmd: 'maximized after toggle', ok: await waitFor(true)});
  await invoke('plugin:window|internal_toggle_maximize');
  out.push({cmd: 'unmaximized after second toggle', ok: await waitFor(false)});
  await invoke('report', {results: out});
})();
</script></body></html>)html";

// The page runs to its end first and the answers are checked afterwards, so one wrong answer
// doesn't keep the page from making its other calls. The callback stores the report in the test's
// own variable, which still holds it once run_page has returned.
TEST(Builtins, AnswerThePageOfTheCallingWindow) {
  json results;
  const int code = test::run_page(
      page,
      [&results](App& app, const json& report, Call& call) {
        // Copied out, since the checks need the results after this callback and its report are
        // gone.
        results = report.at("results");
        call.reply.ok(nullptr);
        // The spawned task holds its own copy of app, so it doesn't depend on the callback's
        // reference. The exit code 0 is what run_page hands back for the assertion below.
        app.spawn([app] { (void)app.exit(0); });
      },
      "Builtin title");
  // Fatal, because without a report results stays null and every lookup below would throw.
  ASSERT_EQ(code, 0) << "the page did not report";

  // Answers are grouped by command, in the order the page made the calls, since it awaits each one
  // before the next. The index passed to ok and err therefore counts calls of the same command
  // only: monitor_from_point has 0, 1 and 2, whatever was called in between.
  std::map<std::string, std::vector<json>> by_cmd;
  for (const json& r : results) by_cmd[r.at("cmd")].push_back(r);
  // Returns the i-th answer of a command that must have succeeded. A null answer still has its
  // "ok" key, so the key check tells it from a refusal, which would also come back as null here. A
  // command or index that the page never reported makes at() throw, which fails the test.
  auto ok = [&](const std::string& cmd, std::size_t i = 0) -> json {
    const json& r = by_cmd.at(cmd).at(i);
    EXPECT_TRUE(r.contains("ok")) << cmd << ": " << r.dump();
    return r.value("ok", json());
  };
  // The counterpart for calls that must be refused. If the call succeeded instead, the text is
  // empty, so the searches for a phrase in it fail as well.
  auto err = [&](const std::string& cmd, std::size_t i = 0) -> std::string {
    const json& r = by_cmd.at(cmd).at(i);
    EXPECT_TRUE(r.contains("err")) << cmd << ": " << r.dump();
    return r.value("err", "");
  };

  // The application's identity comes from the context, not from the shell.
  EXPECT_EQ(ok("plugin:app|name"), "Test-app");
  EXPECT_EQ(ok("plugin:app|version"), "2.3.4");
  EXPECT_EQ(ok("plugin:app|identifier"), "org.example.test");
  // Only the type is checked, so the test doesn't have to follow the shell's version.
  EXPECT_TRUE(ok("plugin:app|shell_version").is_string());
  EXPECT_EQ(ok("plugin:app|supports_multiple_windows"), true);
  // A plain build: the context names no package kind.
  if (!std::getenv("APPIMAGE")) {
    // JSON null, which the page would see as null rather than as a missing value. With APPIMAGE
    // set in the environment the answer isn't checked.
    EXPECT_EQ(ok("plugin:app|bundle_type"), nullptr);
  }
  EXPECT_EQ(ok("plugin:app|register_listener", 0), nullptr);
  EXPECT_EQ(ok("plugin:app|remove_listener"), nullptr);
  // The second registration leaves out the handler, and the refusal has to name the missing
  // argument.
  EXPECT_NE(err("plugin:app|register_listener", 1).find("handler"), std::string::npos);

  // The title is the last argument given to run_page above.
  EXPECT_EQ(ok("plugin:window|title"), "Builtin title");
  EXPECT_EQ(ok("plugin:window|scale_factor"), 1.0);
  // The extra parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the commas inside the braces.
  EXPECT_EQ(ok("plugin:window|inner_size"), (json{{"width", 640}, {"height", 480}}));
  EXPECT_EQ(ok("plugin:webview|webview_size"), (json{{"width", 640}, {"height", 480}}));
  // The webview has the same size as the window's inner area and starts at its top left corner.
  EXPECT_EQ(ok("plugin:webview|webview_position"), (json{{"x", 0}, {"y", 0}}));
  EXPECT_EQ(ok("plugin:webview|internal_toggle_devtools", 0), nullptr);  // opens
  EXPECT_EQ(ok("plugin:webview|internal_toggle_devtools", 1), nullptr);  // closes
  // A frame may add to the inner size but never take from it. The default of 0 makes a missing key
  // fail.
  const json outer = ok("plugin:window|outer_size");
  EXPECT_GE(outer.value("width", 0), 640);
  EXPECT_GE(outer.value("height", 0), 480);
  const json inner_at = ok("plugin:window|inner_position");
  const json outer_at = ok("plugin:window|outer_position");
  // The frame begins at or before the content. A missing outer coordinate counts as 1 << 20, that
  // is 1048576, far beyond this screen, so it fails instead of passing as 0.
  EXPECT_LE(outer_at.value("x", 1 << 20), inner_at.value("x", 0));
  EXPECT_LE(outer_at.value("y", 1 << 20), inner_at.value("y", 0));
  const json theme = ok("plugin:window|theme");
  // Either is right, as the theme depends on the desktop that the test runs on.
  EXPECT_TRUE(theme == "light" || theme == "dark") << theme;
  EXPECT_EQ(ok("plugin:window|is_visible"), true);
  EXPECT_EQ(ok("plugin:window|is_resizable"), true);
  // This was asked before the page toggled the maximized state. The later polls in waitFor use the
  // same command but are not added to the results, so index 0 is the early answer.
  EXPECT_EQ(ok("plugin:window|is_maximized"), false);
  EXPECT_EQ(ok("plugin:window|is_fullscreen"), false);
  EXPECT_EQ(ok("plugin:window|is_minimized"), false);
  EXPECT_EQ(ok("plugin:window|is_decorated"), true);
  EXPECT_EQ(ok("plugin:window|is_closable"), true);
  // Whether the window has the focus is up to the window manager, so only the type is certain.
  EXPECT_TRUE(ok("plugin:window|is_focused").is_boolean());
  EXPECT_EQ(ok("plugin:window|get_all_windows"), json::array({"main"}));
  EXPECT_EQ(ok("plugin:webview|get_all_webviews"),
            json::array({{{"label", "main"}, {"windowLabel", "main"}}}));

  // One screen of 1600 by 1200 (tests/support/shell/with-display).
  const json monitors = ok("plugin:window|available_monitors");
  // Fatal, because the lines below read monitors[0].
  ASSERT_EQ(monitors.size(), 1u) << monitors;
  EXPECT_EQ(monitors[0].at("size"), (json{{"width", 1600}, {"height", 1200}}));
  EXPECT_EQ(monitors[0].at("position"), (json{{"x", 0}, {"y", 0}}));
  EXPECT_EQ(monitors[0].at("scaleFactor"), 1.0);
  EXPECT_EQ(ok("plugin:window|current_monitor"), monitors[0]);
  // The point (10, 10) lies on the 1600 by 1200 screen, so the whole monitor object comes back.
  EXPECT_EQ(ok("plugin:window|monitor_from_point", 0), monitors[0]);
  // The point (-50, -50) is on no monitor. That is an ordinary answer of null, not an error.
  EXPECT_EQ(ok("plugin:window|monitor_from_point", 1), nullptr);
  // A coordinate that is not a number is an error, and the message names the argument.
  EXPECT_NE(err("plugin:window|monitor_from_point", 2).find("`x`"), std::string::npos);
  const json primary = ok("plugin:window|primary_monitor");
  // A display may have no primary monitor set, so null is accepted too.
  EXPECT_TRUE(primary.is_null() || primary == monitors[0]) << primary;
  EXPECT_TRUE(ok("plugin:window|cursor_position").contains("x"));

  // From 'a', '' and 'b/../c' the empty part vanishes and "b/.." cancels out, which leaves "a/c".
  EXPECT_EQ(ok("plugin:path|join", 0), "a/c");
  EXPECT_NE(err("plugin:path|join", 1).find("array of strings"), std::string::npos);
  // The folder goes first and then the given extension: "/x/y.txt" becomes "y.txt", then "y".
  EXPECT_EQ(ok("plugin:path|basename"), "y");
  const std::string config_dir = g_get_user_config_dir();
  // The folder is the user's configuration directory plus the application's identifier, with the
  // requested path below it.
  EXPECT_EQ(ok("plugin:path|resolve_directory", 0), config_dir + "/org.example.test/sub");
  // '../../etc' would climb out of the application's folder, so it is refused rather than
  // resolved.
  EXPECT_NE(err("plugin:path|resolve_directory", 1).find("inside the folder"), std::string::npos);
  // An unknown directory name is repeated in the message.
  EXPECT_NE(err("plugin:path|resolve_directory", 2).find("nowhere"), std::string::npos);

  for (const char* cmd : {"plugin:window|activity_name", "plugin:window|scene_identifier"}) {
    EXPECT_EQ(err(cmd),
              std::string(cmd) + " exists only on other platforms; a desktop window has none");
  }

  // No StatusNotifier host on this display's desktop: a clear refusal, not a crash.
  EXPECT_TRUE(err("plugin:tray|new").starts_with("this desktop shows no tray icons"))
      << err("plugin:tray|new");

  // Two pixels of four bytes each account for the eight bytes that the page passed in.
  EXPECT_EQ(ok("image size"), (json{{"width", 2}, {"height", 1}}));
  // "typed" shows that the page received a Uint8Array. Array.from in the page then turns it into a
  // plain array, so that the bytes can be compared here.
  EXPECT_EQ(ok("image rgba"), (json{{"typed", true}, {"bytes", {1, 2, 3, 4, 5, 6, 7, 8}}}));
  EXPECT_EQ(ok("png size"), (json{{"width", 5}, {"height", 3}}));
  // The canvas was filled with opaque blue. The order matters: with red and blue swapped the pixel
  // would read 255, 0, 0, 255.
  EXPECT_EQ(ok("png pixel"), json::array({0, 0, 255, 255}));
  // The page puts "image " before the names of these calls, which keeps them apart from the first
  // list and from the calls that built the images.
  EXPECT_EQ(err("image plugin:image|from_path", 0),
            "the image file /etc/passwd is outside the application's own folders");
  EXPECT_EQ(err("image plugin:image|from_path", 1), "the image path must be absolute");
  EXPECT_EQ(err("image plugin:image|from_bytes"), "the image is not PNG, JPEG or ICO data");
  // One pixel needs 1 * 1 * 4 = 4 bytes, and the page sent 3.
  EXPECT_NE(err("image plugin:image|new").find("takes 4 bytes of RGBA, not 3"), std::string::npos);
  // The next three answers belong together: the first close succeeds, after which the same id is
  // refused both for reading the size and for a second close.
  EXPECT_EQ(ok("image plugin:resources|close", 0), nullptr);
  EXPECT_NE(err("image plugin:image|size").find("does not exist in this webview"),
            std::string::npos);
  EXPECT_NE(err("image plugin:resources|close", 1).find("does not exist"), std::string::npos);
  // Not granted: refused by the check before any built-in runs; the window keeps its size.
  for (const char* cmd :
       {"plugin:window|set_size", "plugin:window|close", "plugin:app|default_window_icon"}) {
    // The whole message is compared, so a refusal from a built-in itself, with another text, would
    // not pass.
    EXPECT_EQ(err(cmd), "Command " + std::string(cmd) + " not allowed by ACL");
  }

  // waitFor asks up to 100 times with 50 ms between tries, about five seconds, because the window
  // manager changes the state some time after the toggle returns.
  EXPECT_EQ(ok("maximized after toggle"), true);
  // True here means that the wanted state was reached, and this time that state is "not
  // maximized".
  EXPECT_EQ(ok("unmaximized after second toggle"), true);
}

// Every built-in that the application's table grants is one the shell provides.
TEST(Builtins, EveryGrantedBuiltinIsProvided) {
  // This test opens no window: it compares the table with the shell's list of built-ins directly.
  auto acl = config::build_access_control();
  ASSERT_TRUE(acl) << acl.error();
  int granted = 0;
  for (const auto& [key, grants] : acl->table.allowed) {
    // Other keys are not built-ins of the shell, so they are neither looked up nor counted.
    if (!key.starts_with("plugin:")) continue;
    ++granted;
    EXPECT_NE(detail::find_builtin(key), nullptr) << key << " is granted but not provided";
  }
  // The exact count keeps the loop from passing on an empty or shortened table. Granting or
  // withdrawing a built-in means changing this number as well.
  EXPECT_EQ(granted, 92);
}

}  // namespace
}  // namespace orvak::shell
