// The signed-out-elsewhere check on a real window: the focus re-check acts only when focus is
// gained, acts once per larger stamp, and the watcher ends once the window is gone. Nothing is
// asserted inside the loop: a thread of the test records, the test checks after run() returned.
#include "orvak/signin/watcher.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "orvak/shell/app.hpp"
#include "orvak/signin/watcher_stamp.hpp"

namespace orvak::signin {
namespace {

using namespace std::chrono_literals;

// Runs the focus handler, a single check and the watch loop against a real window inside a running
// shell loop. The stamp file says 200 while the process remembers 100, so there is exactly one
// sign-out to notice. The setup callback creates the windows and starts a thread, which posts
// focus events to the main thread, records what follows in Seen, closes the window and ends the
// loop. The expectations run once builder.run() has returned.
const std::string wall = "orvak://localhost/wall.html";

// Polls every 20 ms. The last call after the deadline catches a condition that came true during
// the final sleep.
template <class F>
bool eventually(F condition, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

// Filled by the detached thread and read by the test body after the loop has ended. Each default
// differs from the value expected later, so a step that never ran shows up as a failure.
struct Seen {
  std::int64_t after_focus_lost = -1;
  std::int64_t after_focus_gained = -1;
  bool navigated_to_wall = false;
  std::string log_after_first;
  bool second_pass_answer = false;
  bool watcher_ended = false;
};

TEST(SignoutWatch, FocusGainedActsOnceAndTheWatcherEndsWithTheWindow) {
  char tmpl[] = "/tmp/orvak-watch-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  ::setenv("ORVAK_SIGNIN_DIR", dir.c_str(), 1);
  std::ofstream(dir / "signed-out-at") << "200\n";
  // Has to be below the 200 in the file: with 200 or more here, gaining focus would find nothing
  // new to act on.
  last_seen_signout_stamp().store(100);

  shell::Context context;
  context.assets.insert("/index.html", "<!doctype html><body>panel</body>");
  context.assets.insert("/wall.html", "<!doctype html><body>wall</body>");
  Seen seen;
  shell::Builder builder;
  builder.setup([&](shell::App& app) -> std::expected<void, std::string> {
    shell::WindowOptions options;
    options.label = "main";
    options.url = shell::WindowUrl::asset("index.html");
    auto window = app.create_window(std::move(options));
    if (!window) return std::unexpected(window.error());
    // Closing the last window would end the loop; this one keeps it running.
    shell::WindowOptions keeper;
    keeper.label = "keeper";
    if (!app.create_window(std::move(keeper))) return std::unexpected("no second window");
    // The steps need a loop that is already running, so they cannot be done inside the setup
    // callback itself. The thread copies app and window because the callback returns before it is
    // done.
    std::thread([app, window = *window, &seen] {
      const auto focus = [&](bool focused) {
        std::promise<void> done;
        (void)app.run_on_main([&] {
          on_window_event(window, wall, {shell::WindowEvent::Kind::focus_changed, focused});
          done.set_value();
        });
        done.get_future().wait_for(10s);
      };
      focus(false);
      seen.after_focus_lost = last_seen_signout_stamp().load();
      // Capturing starts after the focus-lost event, so the compared log holds the output of the
      // focus-gained pass alone.
      testing::internal::CaptureStderr();
      focus(true);
      seen.log_after_first = testing::internal::GetCapturedStderr();
      seen.after_focus_gained = last_seen_signout_stamp().load();
      seen.navigated_to_wall = eventually([&] { return window.url() == wall; });
      // Stamp 200 has been taken over by now, so this pass has nothing to do.
      seen.second_pass_answer = check_signed_out_elsewhere(window, wall);

      auto watcher = std::async(std::launch::async, signout_watch_loop, window, wall);
      (void)window.close();
      // The future from std::async waits for the loop when it is destroyed, so the exit request
      // has to come before the end of this scope. A watcher that hangs then still ends the run,
      // with code 3.
      seen.watcher_ended = watcher.wait_for(10s) == std::future_status::ready;
      (void)app.exit(seen.watcher_ended ? 0 : 3);
    }).detach();
    return {};
  });
  const auto code = builder.run(std::move(context));
  std::filesystem::remove_all(dir);

  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(seen.after_focus_lost, 100) << "focus lost must not run the pass";
  EXPECT_EQ(seen.after_focus_gained, 200);
  EXPECT_EQ(seen.log_after_first,
            "[orvak-signin] signed out elsewhere: clearing this app's cookies and showing the "
            "sign-in wall\n");
  EXPECT_TRUE(seen.navigated_to_wall);
  EXPECT_TRUE(seen.second_pass_answer) << "a pass with nothing new still reaches the window";
  EXPECT_TRUE(seen.watcher_ended) << "the watcher must end once the window is gone";
}

}  // namespace
}  // namespace orvak::signin
