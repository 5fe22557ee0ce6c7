// Window requests made from pool threads while the main loop runs, and after the window (or the
// loop) is gone. Nothing is asserted inside the loop: the threads record, the test checks after
// run() has returned.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <mutex>
#include <thread>

#include "orvak/shell/app.hpp"

namespace orvak::shell {
namespace {

using namespace std::chrono_literals;

Context test_context() {
  Context c;
  c.assets.insert("/index.html", "<!doctype html><html><body>threads</body></html>");
  return c;
}

WindowOptions window_options(std::string label) {
  WindowOptions o;
  o.label = std::move(label);
  o.title = "threads";
  o.inner_size = {640, 480};
  return o;
}

// What the pool threads saw, checked after the loop.
struct Log {
  std::mutex mutex;
  std::vector<std::string> failures;
  std::atomic<int> taken{0};
  void fail(std::string what) {
    std::lock_guard lock(mutex);
    failures.push_back(std::move(what));
  }
  void expect_taken(const Result& r, const char* what) {
    if (r)
      ++taken;
    else
      fail(std::string(what) + ": " + r.error());
  }
  void expect_refused(const Result& r, std::string_view error, const char* what) {
    if (r)
      fail(std::string(what) + " was taken");
    else if (r.error() != error)
      fail(std::string(what) + ": " + r.error());
  }
};

// Polls `condition` from a pool thread for at most `limit`.
template <class F>
bool eventually(F condition, std::chrono::milliseconds limit = 5000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

// The loop must end by itself; if a test hangs, this ends it with a code the test rejects.
void watchdog(const App& app) {
  std::thread([app] {
    std::this_thread::sleep_for(60s);
    (void)app.exit(99);
  }).detach();
}

TEST(WindowThreads, RequestsFromPoolThreadsWhileTheLoopRunsAndAfterTheWindowCloses) {
  Log log;
  std::optional<Window> kept;
  std::optional<App> kept_app;
  Builder builder;
  builder.setup([&](App& app) -> std::expected<void, std::string> {
    watchdog(app);
    kept_app = app;
    auto main = app.create_window(window_options("main"));
    if (!main) return std::unexpected(main.error());
    kept = *main;
    // A second window keeps the application running once "main" has closed.
    if (auto other = app.create_window(window_options("other")); !other)
      return std::unexpected(other.error());

    app.spawn([app, &log] {
      constexpr int threads = 8;
      std::latch done(threads);
      for (int t = 0; t < threads; ++t) {
        app.spawn([app, &log, &done, t] {
          auto w = app.window("main");
          if (!w) {
            log.fail("main not found from a pool thread");
          } else {
            for (int i = 0; i < 50; ++i) {
              log.expect_taken(w->set_title("t" + std::to_string(t) + "-" + std::to_string(i)),
                               "title");
              log.expect_taken(w->set_inner_size({600.0 + i, 400.5}), "size");
              log.expect_taken(w->center(), "center");
              log.expect_taken(w->show(), "show");
              log.expect_taken(w->set_min_inner_size(LogicalSize{200, 100}), "min size");
              log.expect_taken(w->run_on_webview([](WebKitWebView* v) {
                if (!v) std::abort();
              }),
                               "run on webview");
              auto url = w->url();
              if (!url || *url != "orvak://localhost/index.html")
                log.fail("url: " + (url ? *url : url.error()));
              if (!w->is_maximized()) log.fail("is_maximized answered an error");
            }
          }
          done.count_down();
        });
      }
      done.wait();

      // A window made from a pool thread, and a second one with the same label.
      auto third = app.create_window(window_options("third"));
      if (!third) log.fail("create from a pool thread: " + third.error());
      auto again = app.create_window(window_options("third"));
      if (again) log.fail("a second window labelled third was made");

      auto w = app.window("main");
      log.expect_taken(w->close(), "close");
      if (!eventually([&] { return !w->alive(); })) log.fail("main did not close");
      if (app.window("main")) log.fail("main is still in the registry");

      // Every request on the closed window is refused; none of them crashes.
      log.expect_refused(w->show(), window_gone_error, "show after close");
      log.expect_refused(w->focus(), window_gone_error, "focus after close");
      log.expect_refused(w->navigate("orvak://localhost/index.html"), window_gone_error,
                         "navigate after close");
      log.expect_refused(w->clear_all_browsing_data(), window_gone_error, "clear after close");
      log.expect_refused(w->set_inner_size({1, 1}), window_gone_error, "size after close");
      log.expect_refused(w->run_on_webview([](WebKitWebView*) { std::abort(); }), window_gone_error,
                         "run on webview after close");
      auto url = w->url();
      if (url || url.error() != window_gone_error) log.fail("url after close was answered");
      (void)app.exit(0);
    });
    return {};
  });
  auto code = builder.run(test_context());
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, 0);
  for (const auto& f : log.failures) ADD_FAILURE() << f;
  EXPECT_EQ(log.taken.load(), 8 * 50 * 6 + 1);

  // After the loop: the handles still answer, with refusals.
  ASSERT_TRUE(kept && kept_app);
  EXPECT_FALSE(kept_app->window("other"));
  auto late = std::async(std::launch::async, [&] { return kept_app->run_on_main([] {}); }).get();
  EXPECT_EQ(late.error(), loop_gone_error);
  EXPECT_FALSE(kept_app->exit(3));
  EXPECT_FALSE(kept_app->spawn([] {}));
  auto job = kept_app->spawn_blocking([] { return 1; }).wait();
  EXPECT_EQ(job.error(), did_not_deliver_error);
}

TEST(WindowThreads, WindowOperationsReachTheWindowManager) {
  Log log;
  Builder builder;
  builder.setup([&](App& app) -> std::expected<void, std::string> {
    watchdog(app);
    auto o = window_options("main");
    o.maximized = true;
    o.min_inner_size = LogicalSize{480, 360};
    o.icon.reset();
    if (auto w = app.create_window(o); !w) return std::unexpected(w.error());
    app.spawn([app, &log] {
      auto w = *app.window("main");
      if (!eventually([&] { return w.is_maximized().value_or(false); }))
        log.fail("created maximized, but the window manager does not say so");
      log.expect_taken(w.unmaximize(), "unmaximize");
      if (!eventually([&] { return !w.is_maximized().value_or(true); }))
        log.fail("still maximized");
      log.expect_taken(w.maximize(), "maximize");
      if (!eventually([&] { return w.is_maximized().value_or(false); }))
        log.fail("not maximized again");
      log.expect_taken(w.set_fullscreen(true), "fullscreen");
      log.expect_taken(w.set_fullscreen(false), "fullscreen off");
      log.expect_taken(w.set_decorations(false), "frameless");
      log.expect_taken(w.set_decorations(true), "framed");
      log.expect_taken(w.navigate("orvak://localhost/index.html?x=1"), "navigate");
      if (!eventually([&] { return w.url().value_or("") == "orvak://localhost/index.html?x=1"; }))
        log.fail("navigation did not happen");
      log.expect_taken(w.clear_all_browsing_data(), "clear");
      std::atomic<int> after_clear{0};
      std::atomic<bool> after_clear_on_main{false};
      log.expect_taken(w.clear_all_browsing_data([&] {
        after_clear_on_main = App::on_main_thread();
        ++after_clear;
      }),
                       "clear, then");
      if (!eventually([&] { return after_clear.load() == 1; }))
        log.fail("what follows a clear did not run once");
      if (!after_clear_on_main) log.fail("what follows a clear ran off the main thread");
      (void)app.exit(0);
    });
    return {};
  });
  auto code = builder.run(test_context());
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, 0);
  for (const auto& f : log.failures) ADD_FAILURE() << f;
}

RgbaImage icon_of(std::uint32_t size, std::uint8_t red) {
  RgbaImage image{size, size, {}};
  for (std::uint32_t i = 0; i < size * size; ++i)
    image.pixels.insert(image.pixels.end(), {red, 0, 0, 255});
  return image;
}

// Icon sizes and first red values of each window, read on the main thread.
struct IconSeen {
  int width = 0;
  int red = -1;
};

IconSeen icon_seen(WebKitWebView* view) {
  GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))));
  if (!icon) return {};
  return {gdk_pixbuf_get_width(icon), gdk_pixbuf_get_pixels(icon)[0]};
}

TEST(WindowThreads, WindowEventsAndTheDefaultIcon) {
  Log log;
  std::mutex mutex;
  std::vector<std::string> events;
  IconSeen plain, own;
  Context context = test_context();
  context.default_window_icon = icon_of(32, 200);
  Builder builder;
  builder.setup([&](App& app) -> std::expected<void, std::string> {
    watchdog(app);
    auto main = app.create_window(window_options("main"));
    auto o = window_options("own-icon");
    o.icon = icon_of(16, 7);
    auto second = app.create_window(o);
    if (!main || !second) return std::unexpected(std::string("no window"));
    (void)main->run_on_webview([&](WebKitWebView* v) { plain = icon_seen(v); });
    (void)second->run_on_webview([&](WebKitWebView* v) { own = icon_seen(v); });
    (void)second->on_event([&](const WindowEvent& e) {
      std::lock_guard lock(mutex);
      if (e.kind == WindowEvent::Kind::focus_changed)
        events.push_back(e.focused ? "focused" : "unfocused");
      else
        events.push_back(e.kind == WindowEvent::Kind::close_requested ? "close requested"
                                                                      : "destroyed");
    });
    app.spawn([app, &log, &mutex, &events] {
      auto first = *app.window("main");
      auto other = *app.window("own-icon");
      auto has = [&](const char* what) {
        std::lock_guard lock(mutex);
        return std::find(events.begin(), events.end(), what) != events.end();
      };
      log.expect_taken(other.focus(), "focus");
      if (!eventually([&] { return has("focused"); })) log.fail("no focus event");
      log.expect_taken(first.focus(), "focus main");
      if (!eventually([&] { return has("unfocused"); })) log.fail("no focus-lost event");
      log.expect_taken(other.close(), "close");
      if (!eventually([&] { return has("destroyed"); })) log.fail("no destroyed event");
      (void)app.exit(0);
    });
    return {};
  });
  auto code = builder.run(std::move(context));
  ASSERT_TRUE(code) << code.error();
  for (const auto& f : log.failures) ADD_FAILURE() << f;
  EXPECT_EQ(plain.width, 32);
  EXPECT_EQ(plain.red, 200);
  EXPECT_EQ(own.width, 16);
  EXPECT_EQ(own.red, 7);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[events.size() - 2], "close requested");
  EXPECT_EQ(events.back(), "destroyed");
}

TEST(WindowThreads, ExitFromAPoolThreadEndsRunWithItsCode) {
  Builder builder;
  builder.setup([&](App& app) -> std::expected<void, std::string> {
    watchdog(app);
    if (auto w = app.create_window(window_options("main")); !w) return std::unexpected(w.error());
    app.spawn_blocking([app] {
      std::this_thread::sleep_for(200ms);
      (void)app.exit(7);
    });
    return {};
  });
  auto code = builder.run(test_context());
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, 7);
}

TEST(WindowThreads, ClosingTheLastWindowEndsRunWithZero) {
  Builder builder;
  builder.setup([&](App& app) -> std::expected<void, std::string> {
    watchdog(app);
    auto w = app.create_window(window_options("main"));
    if (!w) return std::unexpected(w.error());
    app.spawn([w = *w] {
      std::this_thread::sleep_for(200ms);
      (void)w.close();
    });
    return {};
  });
  auto code = builder.run(test_context());
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, 0);
}

TEST(WindowThreads, ASetupFailureIsReported) {
  Builder builder;
  builder.setup([](App&) -> std::expected<void, std::string> {
    return std::unexpected(std::string("no window"));
  });
  auto code = builder.run(test_context());
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error(), "Failed to setup app: no window");
}

}  // namespace
}  // namespace orvak::shell
