// Window control and panel windows in the real program, read back the way the window manager
// sees the windows.
#include <cmath>
#include <string>

#include "page_session.hpp"

namespace orvak::e2e {
namespace {

// Commands go in through the page and their effect is read back from the X server. An ok reply
// does not show that the window changed yet, so the helpers poll the window manager's view instead
// of reading it once.
class Windows : public PageSession {
 protected:
  void SetUp() override {
    PageSession::SetUp();
    // A skip or a failed ASSERT in the base SetUp returns from that function only, so it has to be
    // checked here before the set-up goes on.
    if (IsSkipped() || HasFatalFailure()) return;
    auto x = XSession::open();
    ASSERT_TRUE(x) << x.error();
    x_.emplace(std::move(*x));
  }

  // Takes the first window that carries the program's pid. Panel windows carry the same pid, so a
  // test calls this before it opens a panel and from then on tells the windows apart by id.
  std::optional<WindowInfo> main_window() {
    return x_->wait_for_window([&](const WindowInfo& w) { return w.pid == program_->pid(); }, 20s);
  }
  // Waits until the window manager reports `done` of the window.
  bool wait_window(WindowId id, const std::function<bool(const WindowInfo&)>& done) {
    // Each round takes a new snapshot. A window that cannot be found counts as "not yet", so one
    // that has gone runs out the 10 s and gives false.
    return wait_until(
        [&] {
          auto info = x_->info(id);
          return info && done(*info);
        },
        10s);
  }
  // Takes its own snapshot for the failure message, which may be later than the one the last poll
  // judged.
  std::string describe(WindowId id) {
    auto info = x_->info(id);
    if (!info) return "window gone";
    return std::to_string(info->width) + "x" + std::to_string(info->height) + " at " +
           std::to_string(info->x) + "," + std::to_string(info->y) +
           (info->maximized ? " maximized" : "") + (info->fullscreen ? " fullscreen" : "");
  }
  std::optional<XSession> x_;
};

// Allows one pixel either way: for 1280x800, widths from 1279 to 1281 pass. A maximized or
// fullscreen window is refused even if its size happens to fit.
bool sized(const WindowInfo& w, int width, int height) {
  return std::abs(w.width - width) <= 1 && std::abs(w.height - height) <= 1 && !w.maximized &&
         !w.fullscreen;
}

TEST_F(Windows, WindowControlSizesClampsAndStates) {
  start_driven();
  auto main = main_window();
  ASSERT_TRUE(main) << context();
  const WindowId id = main->id;
  // The opening state has to be in place before the first "size" is sent, so that this command
  // starts from a maximized window and must undo that.
  ASSERT_TRUE(wait_window(id, [](const WindowInfo& w) { return w.maximized; }))
      << "main opens maximized: " << describe(id);

  struct SizeCase {
    Json args;
    int width, height;
  };
  // Missing measures take 1280 and 800. The order matters: the second row leaves the height at
  // 700, so the 800 expected in the third shows that a missing height takes the default and not
  // the current one. 1000.5 is expected as 1000.
  const SizeCase sizes[] = {
      {{{"op", "size"}}, 1280, 800},
      {{{"op", "size"}, {"width", 1000.5}, {"height", 700}}, 1000, 700},
      {{{"op", "size"}, {"width", 900}}, 900, 800},
      {{{"op", "size"}, {"width", 1200}, {"height", 900}}, 1200, 900},
  };
  for (const auto& c : sizes) {
    EXPECT_EQ(invoke("orvak_window_ctl", c.args), ok(nullptr)) << c.args.dump();
    // Waits for this row's size before the next row is sent, so that two changes never overlap.
    // EXPECT lets the remaining rows run after a failure.
    EXPECT_TRUE(wait_window(id, [&](const WindowInfo& w) { return sized(w, c.width, c.height); }))
        << c.args.dump() << ": " << describe(id);
  }
  // "size" centres the window on the screen.
  ASSERT_TRUE(wait_window(id, [&](const WindowInfo& w) {
    // Compares the horizontal centres with 24 pixels of slack. On a screen 1920 wide, the last
    // size of 1200 would sit at x = 360, as 360 + 600 = 960.
    return std::abs(w.x + w.width / 2 - x_->screen_width() / 2) <= 24;
  })) << describe(id);

  // Op names are matched exactly: neither a capital letter nor a trailing space is accepted.
  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "Size"}}), err("orvak_window_ctl: unknown op"));
  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "size "}}), err("orvak_window_ctl: unknown op"));
  // The arguments are checked before the op acts: this "close" fails on its width and the window
  // stays open for the steps below.
  const auto bad = invoke("orvak_window_ctl", {{"op", "close"}, {"width", "wide"}});
  // rfind with position 0 can match at the start only, so this tests a prefix and leaves the rest
  // of the message free. An ok reply gives "" here and fails the check without throwing.
  EXPECT_EQ(bad.value("err", "").rfind("invalid args `width` for command `orvak_window_ctl`: ", 0),
            0u)
      << bad.dump();

  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "maximize"}}), ok(nullptr));
  EXPECT_TRUE(wait_window(id, [](const WindowInfo& w) { return w.maximized; })) << describe(id);
  // Fullscreen is entered from the maximized state on purpose, so that the next "size" has both
  // states to leave.
  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "fullscreen"}}), ok(nullptr));
  EXPECT_TRUE(wait_window(id, [](const WindowInfo& w) { return w.fullscreen; })) << describe(id);
  // "size" leaves fullscreen and unmaximizes before it sizes.
  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "size"}, {"width", 10000}, {"height", 100}}),
            ok(nullptr));
  // Checks the states and not the size: the clamps are measured on a panel window in the next
  // test, where no minimum size interferes.
  EXPECT_TRUE(wait_window(id, [](const WindowInfo& w) { return !w.fullscreen && !w.maximized; }))
      << describe(id);

  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "frameless"}}), ok(nullptr));
  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "framed"}}), ok(nullptr));

  // "front" takes the focus back from another window.
  const WindowId thief = x_->focus_window();
  x_->activate(thief);
  // The other window must really hold the focus first. Otherwise the main window could still be
  // active and the check after "front" would pass without the command doing anything.
  ASSERT_TRUE(wait_until([&] { return x_->active_window() == thief; }, 10s));
  EXPECT_EQ(invoke("orvak_window_ctl", {{"op", "front"}}), ok(nullptr));
  EXPECT_TRUE(wait_until([&] { return x_->active_window() == id; }, 10s)) << "not fronted";

  // The close runs from a timer, 200 ms later, so that the script can return its 1 before the page
  // goes away with its window.
  EXPECT_EQ(
      run("setTimeout(() => S.core.invoke('orvak_window_ctl', {op: 'close'}), 200); return 1;"),
      ok(1));
  EXPECT_TRUE(wait_until([&] { return !x_->info(id) || !x_->info(id)->mapped; }, 10s))
      << "close did not close the window";
}

TEST_F(Windows, SizeClampsActOnTheCallingWindowOnly) {
  start_driven();
  auto main = main_window();
  ASSERT_TRUE(main) << context();
  ASSERT_TRUE(wait_window(main->id, [](const WindowInfo& w) { return w.maximized; }));
  // Two names are in play: "orvak-trevan-w" is the window's label, while "panel" is the driver
  // page's name, by which wait_loaded() and invoke() find the page.
  EXPECT_EQ(
      invoke("orvak_open_window", {{"url", driver_address("panel")}, {"label", "orvak-trevan-w"}}),
      ok(nullptr));
  ASSERT_TRUE(wait_loaded("panel")) << context();
  auto panel = x_->wait_for_window(
      [&](const WindowInfo& w) { return w.pid == program_->pid() && w.id != main->id; }, 10s);
  ASSERT_TRUE(panel);
  // A panel window has no minimum size, so the clamps of "size" show as they are.
  struct SizeCase {
    Json args;
    int width, height;
  };
  // Both measures are clamped from below: 100x100 becomes 320x240 and -5 becomes 320. 250.5 lies
  // above the floor of 240 and is expected as 250.
  const SizeCase sizes[] = {
      {{{"op", "size"}, {"width", 100}, {"height", 100}}, 320, 240},
      {{{"op", "size"}, {"width", -5}, {"height", 250.5}}, 320, 250},
  };
  for (const auto& c : sizes) {
    EXPECT_EQ(invoke("orvak_window_ctl", c.args, "panel"), ok(nullptr)) << c.args.dump();
    EXPECT_TRUE(
        wait_window(panel->id, [&](const WindowInfo& w) { return sized(w, c.width, c.height); }))
        << c.args.dump() << ": " << describe(panel->id);
  }
  // Read after the loop, when both sizes have been applied to the panel. The main window was
  // maximized before, so a "size" that reached it would have cleared that state.
  auto still = x_->info(main->id);
  ASSERT_TRUE(still);
  EXPECT_TRUE(still->maximized) << "the main window changed: " << describe(main->id);
}

// The steps build on each other: one window after the refusals, a second for "orvak-trevan-1", a
// third for "wordgame", and no more after that.
TEST_F(Windows, PanelWindowsOpenFilterAndFront) {
  start_driven();
  auto main = main_window();
  ASSERT_TRUE(main) << context();
  // Each open adds its own name after "who=". The page reports under that name, so a missing
  // report shows that the address was not loaded.
  const std::string game = std::string(panel_origin) + "/app/game/panel.html?who=";

  // The address is checked before the label is looked up: a foreign address never fronts "main".
  struct Refusal {
    std::string url, error;
  };
  const Refusal refusals[] = {
      {"https://evil.example/", "orvak_open_window: foreign host refused"},
      {"http://app.orvak.test/app/game/panel.html", "orvak_open_window: foreign host refused"},
      {"https://www.app.orvak.test/", "orvak_open_window: foreign host refused"},
      {"plain words", "orvak_open_window: bad address"},
  };
  for (const auto& r : refusals) {
    EXPECT_EQ(invoke("orvak_open_window", {{"url", r.url}, {"label", "main"}}), err(r.error))
        << r.url;
  }
  EXPECT_EQ(x_->windows_of(program_->pid()).size(), 1u);

  // A new panel window: normalised address, clamped size, default title, the page scripts with the
  // panel start address and no boot language, no media hook.
  EXPECT_EQ(invoke("orvak_open_window",
                   {{"url", "HTTPS://APP.ORVAK.TEST/app/dictionary/driver.html?driver=panel"},
                    {"label", "orvak-trevan-1"},
                    {"width", 100},
                    {"height", 100}}),
            ok(nullptr));
  auto panel = wait_loaded("panel");
  ASSERT_TRUE(panel) << context();
  EXPECT_EQ(panel->at("href"), driver_address("panel"));
  EXPECT_EQ(panel->at("panelUrl"), panel_start_address);
  EXPECT_EQ(panel->at("hasBootLang"), false);
  EXPECT_EQ(panel->at("desktop"), true);
  EXPECT_EQ(panel->at("guard"), true);
  // The main page is the counterpart: with true here, the panel's false is a difference between
  // the windows and not a script that failed everywhere.
  auto main_page = wait_loaded("main");
  ASSERT_TRUE(main_page);
  EXPECT_EQ(main_page->at("hasBootLang"), true);

  auto panel_window = x_->wait_for_window(
      [&](const WindowInfo& w) { return w.pid == program_->pid() && w.id != main->id; }, 10s);
  ASSERT_TRUE(panel_window);
  // No title was passed, so this is the default one, written as its UTF-8 bytes.
  EXPECT_EQ(panel_window->title, "\xD8\xA7\xD9\x88\xD8\xB1\xD9\x88\xD8\xA7\xDA\xA9");  // اورواک
  // Opening has a higher floor than the "size" op: the 100x100 asked for gives 480x360 here, but
  // 320x240 there.
  EXPECT_TRUE(wait_window(panel_window->id, [](const WindowInfo& w) { return sized(w, 480, 360); }))
      << describe(panel_window->id);
  // Its label matches the grants of "orvak-trevan-*": its page may call the speech commands.
  EXPECT_EQ(invoke("tts_available", Json::object(), "panel"), ok(true));

  // The same label again fronts that window; it keeps its page.
  x_->activate(main->id);
  // Focus has to be back on the main window before the label is used again, or the panel could be
  // active already and prove nothing.
  ASSERT_TRUE(wait_until([&] { return x_->active_window() == main->id; }, 10s));
  EXPECT_EQ(invoke("orvak_open_window", {{"url", game + "second"}, {"label", "orvak-trevan-1"}}),
            ok(nullptr));
  EXPECT_TRUE(wait_until([&] { return x_->active_window() == panel_window->id; }, 10s));

  // Labels keep only ASCII letters, digits, "_" and "-": "word game!" is "wordgame".
  EXPECT_EQ(invoke("orvak_open_window", {{"url", game + "filtered"},
                                         {"label", "word game!"},
                                         {"title", ""},
                                         {"width", 1000.5},
                                         {"height", 9000}}),
            ok(nullptr));
  auto filtered = server_->wait_for_report(report_where("who", "filtered"), 20s);
  ASSERT_TRUE(filtered) << context();
  EXPECT_EQ(filtered->at("report").at("panelUrl"), panel_start_address);
  auto filtered_window = x_->wait_for_window(
      [&](const WindowInfo& w) {
        return w.pid == program_->pid() && w.id != main->id && w.id != panel_window->id;
      },
      10s);
  ASSERT_TRUE(filtered_window);
  // An empty title is kept as it is; the default is for a call that gives none.
  EXPECT_EQ(filtered_window->title, "");
  EXPECT_EQ(invoke("orvak_open_window", {{"url", game + "again"}, {"label", "wordgame"}}),
            ok(nullptr));
  EXPECT_EQ(invoke("orvak_open_window", {{"url", game + "main"}, {"label", "main"}}), ok(nullptr));
  // There is no event to wait for when nothing should happen, so a fixed pause gives a wrongly
  // opened window time to appear before the count.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(x_->windows_of(program_->pid()).size(), 3u);
  // Fronting must not load the new address either. The pause above has already given such a page
  // its time, so 10 ms are enough here.
  for (const char* who : {"second", "again", "main"}) {
    EXPECT_FALSE(server_->wait_for_report(report_where("who", who), 10ms)) << who << " was opened";
  }
}

TEST_F(Windows, AppWindowStartsASecondProcess) {
  start_driven();
  EXPECT_EQ(invoke("orvak_open_app_window", {{"url", "http://app.orvak.test/app/x"}}),
            err("foreign host refused"));
  EXPECT_EQ(invoke("orvak_open_app_window", {{"url", "https://evil.example/"}}),
            err("foreign host refused"));
  EXPECT_EQ(invoke("orvak_open_app_window", {{"url", "plain words"}}), err("bad address"));
  // Upper-case letters and the default port are sent on purpose; the new process must start with
  // the plain form of the address.
  EXPECT_EQ(
      invoke("orvak_open_app_window",
             {{"url", "HTTPS://App.Orvak.Test:443/app/dictionary/driver.html?driver=second"}}),
      ok(nullptr));
  auto second = wait_loaded("second");
  ASSERT_TRUE(second) << context();
  // The new process took the normalised address as its start address.
  EXPECT_EQ(second->at("panelUrl"), driver_address("second"));
  // Unlike a panel window, the window of a second process is a main window of its own and gets the
  // boot language.
  EXPECT_EQ(second->at("hasBootLang"), true);
  auto window = x_->wait_for_window(
      [&](const WindowInfo& w) { return w.pid != 0 && w.pid != program_->pid(); }, 20s);
  EXPECT_TRUE(window) << "no window of a second process";
}

}  // namespace
}  // namespace orvak::e2e
