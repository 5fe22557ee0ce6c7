// The state behind App and Window handles. GTK and WebKit objects are touched only on the main
// thread; the maps are behind mutexes because handles are used from every thread.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "caller.hpp"
#include "orvak/shell/app.hpp"
#include "pool.hpp"

namespace orvak::shell::detail {

struct WebviewBuiltins;
struct AppBuiltins;

struct WindowRecord {
  std::string label;
  std::weak_ptr<AppCore> core;
  // Main thread only. Null once the window is destroyed.
  GtkWindow* window = nullptr;
  WebKitWebView* webview = nullptr;
  // The window's child: a vertical box with room for a menu bar above the webview.
  GtkBox* content = nullptr;
  // What the built-ins keep for this webview (its resources, its menu bar); released with it.
  std::shared_ptr<WebviewBuiltins> builtins;
  // The inner size last asked for, until the window has it: GTK reports the new size only once
  // the window manager has configured the window, after the request returns.
  std::optional<std::pair<int, int>> requested_size;
  // A centre request keeps the window centred while the window manager settles its state and
  // size (unmaximize and resize come back later than the move would be made).
  std::chrono::steady_clock::time_point centre_until{};
  std::vector<std::function<void(const WindowEvent&)>> listeners;
  // The current page's event listeners: channel -> the page's listener ids.
  std::map<std::string, std::set<std::int64_t>, std::less<>> channels;
  // Main thread only: the calling page's address, parsed once per document.
  CallerCache callers;
  // Main thread only: the head ("<address>\n<name>") of a long call, posted just before its
  // arguments, which the next message carries.
  std::optional<std::string> held_head;
  // Written on the main thread, read anywhere.
  std::atomic<bool> alive{true};
};

struct AppCore : std::enable_shared_from_this<AppCore> {
  AppCore(Context c, CommandHandler h);

  Context context;
  CommandHandler handler;

  std::mutex state_mutex;
  std::unordered_map<std::type_index, std::shared_ptr<void>> state;

  mutable std::mutex windows_mutex;
  std::map<std::string, std::shared_ptr<WindowRecord>, std::less<>> windows;

  // The loop takes posted requests only while `accepting`; `pending` counts those taken and
  // not yet run, so the end of run() can carry them out (and answer their waiters).
  std::mutex loop_mutex;
  bool accepting = false;
  std::atomic<int> pending{0};
  std::deque<Task> queue;  // under loop_mutex
  // The queue holds tasks that its source has not yet taken; read by the source's prepare and
  // check without the lock.
  std::atomic<bool> queue_scheduled{false};
  GSource* queue_source = nullptr;  // under loop_mutex; attached from start to the end of run()
  GMainLoop* loop = nullptr;
  std::atomic<bool> exit_requested{false};
  std::atomic<int> exit_code{0};

  Pool workers;
  Pool blocking;

  // What the built-ins keep for the whole application (main thread only).
  std::shared_ptr<AppBuiltins> builtins;

  App handle() { return App(shared_from_this()); }
  Window handle(const std::shared_ptr<WindowRecord>& record) {
    return Window(shared_from_this(), record, record->label);
  }
  static AppCore* of(const App& app) { return app.core_.get(); }
  static std::weak_ptr<WindowRecord> record_of(const Window& w) { return w.record_; }

  // The one source of the default main context that runs posted tasks, for the whole run.
  void attach_queue_source();
  void detach_queue_source();
  // Hands `task` to the main loop from any thread; false when the loop is not running.
  bool post(Task task);
  // Runs `task` on the main thread: at once there, else posted.
  Result run_on_main(Task task);
  // A request on one window: refused once the window is gone.
  Result window_request(const std::weak_ptr<WindowRecord>& record,
                        std::move_only_function<void(WindowRecord&)> fn);
  // A request whose answer the caller needs; from another thread it waits for the main loop.
  template <class T>
  std::expected<T, std::string> window_query(
      const std::weak_ptr<WindowRecord>& record,
      std::function<std::expected<T, std::string>(WindowRecord&)> fn);

  std::shared_ptr<WindowRecord> find(std::string_view label) const;
  std::expected<Window, std::string> create_window_here(WindowOptions options);
  void window_destroyed(WindowRecord& record);
  void quit(int code);

  // Runs the taken requests that are still queued, after the loop stopped taking new ones.
  void drain();
};

template <class T>
std::expected<T, std::string> AppCore::window_query(
    const std::weak_ptr<WindowRecord>& record,
    std::function<std::expected<T, std::string>(WindowRecord&)> fn) {
  auto alive = [](const std::shared_ptr<WindowRecord>& r) { return r && r->alive.load(); };
  if (App::on_main_thread()) {
    auto r = record.lock();
    if (!alive(r)) return std::unexpected(std::string(window_gone_error));
    return fn(*r);
  }
  if (!alive(record.lock())) return std::unexpected(std::string(window_gone_error));
  struct Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<std::expected<T, std::string>> answer;
    void set(std::expected<T, std::string> a) {
      std::lock_guard lock(mutex);
      if (!answer) answer.emplace(std::move(a));
      cv.notify_all();
    }
  };
  auto waiter = std::make_shared<Waiter>();
  // The guard answers the waiter if the task is destroyed unrun.
  struct Guard {
    std::shared_ptr<Waiter> w;
    Guard(std::shared_ptr<Waiter> p) : w(std::move(p)) {}
    Guard(Guard&&) = default;
    ~Guard() {
      if (w) w->set(std::unexpected(std::string(loop_gone_error)));
    }
  };
  bool taken = post([record, fn = std::move(fn), guard = Guard(waiter), alive]() mutable {
    auto r = record.lock();
    if (!alive(r)) {
      guard.w->set(std::unexpected(std::string(window_gone_error)));
    } else {
      guard.w->set(fn(*r));
    }
  });
  if (!taken) return std::unexpected(std::string(loop_gone_error));
  std::unique_lock lock(waiter->mutex);
  waiter->cv.wait(lock, [&] { return waiter->answer.has_value(); });
  return std::move(*waiter->answer);
}

// Main thread: moves a window that asked to be centred to the centre again once the window
// manager has settled it (not maximized or fullscreen, at the size asked for).
void recentre_if_settling(WindowRecord& record);

// Once per process, on the main thread, on the default web context.
void register_asset_scheme(WebKitWebContext* context, AppCore& core);
// Test builds only: trusts the build's test certificate for the context's test hosts.
void apply_test_certificate(WebKitWebContext* context, const Context& app_context);
// Test builds only: lets a page load meet a server certificate that the test authority issued.
void watch_test_certificate(WebKitWebView* view);

}  // namespace orvak::shell::detail
