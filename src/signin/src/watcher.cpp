#include "orvak/signin/watcher.hpp"

#include <chrono>
#include <thread>

#include "orvak/signin/directory.hpp"
#include "orvak/signin/log.hpp"
#include "orvak/signin/watcher_stamp.hpp"
#include "orvak/url/url.hpp"

namespace orvak::signin {
namespace {

constexpr auto watch_period = std::chrono::seconds(1) + std::chrono::nanoseconds(500'000'000);

}  // namespace

bool check_signed_out_elsewhere(const shell::Window& main_window, std::string_view wall_address) {
  const std::int64_t stamp = read_signed_out_at(signin_dir());
  if (stamp > last_seen_signout_stamp().load()) {
    last_seen_signout_stamp().exchange(stamp);
    signin_log("signed out elsewhere: clearing this app's cookies and showing the sign-in wall");
    // The wall opens once the clear has ended, so its first request carries no old cookie.
    // The answer is whether the shell took the clear with the navigation that follows it.
    if (const auto wall = url::parse(wall_address)) {
      return main_window
          .clear_all_browsing_data(
              [main_window, href = wall->href()] { (void)main_window.navigate(href); })
          .has_value();
    }
    (void)main_window.clear_all_browsing_data();
  }
  const auto current = main_window.url();
  return current && url::parse(*current).has_value();
}

void signout_watch_loop(shell::Window main_window, std::string wall_address) {
  do {
    // steady_clock is monotonic, and sleep_for sleeps on when a signal interrupts it.
    std::this_thread::sleep_for(watch_period);
  } while (check_signed_out_elsewhere(main_window, wall_address));
}

void on_window_event(const shell::Window& main_window, std::string_view wall_address,
                     const shell::WindowEvent& event) {
  if (event.kind == shell::WindowEvent::Kind::focus_changed && event.focused) {
    (void)check_signed_out_elsewhere(main_window, wall_address);
  }
}

void install_signout_watch(const shell::Window& main_window, const std::string& wall_address) {
  (void)main_window.on_event([main_window, wall_address](const shell::WindowEvent& event) {
    on_window_event(main_window, wall_address, event);
  });
  // Never joined: the thread ends by itself once the main window no longer answers. A thread
  // that cannot start throws, which ends the program as a refused thread must.
  std::thread(signout_watch_loop, main_window, wall_address).detach();
}

}  // namespace orvak::signin
