// The application: a builder that takes the setup hook, the command handler and the context and
// runs the GTK main loop, and App, the handle that commands and threads hold.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "orvak/shell/command.hpp"
#include "orvak/shell/context.hpp"
#include "orvak/shell/runtime.hpp"
#include "orvak/shell/window.hpp"

namespace orvak::shell {

// A copyable, thread-safe handle of the running application.
class App {
 public:
  // Managed state, one value per type: manage<T>(args...) constructs the value in place and
  // answers false (keeping the first) when a value of that type is already there.
  template <class T, class... Args>
  bool manage(Args&&... args) const {
    return manage_any(typeid(T), std::make_shared<T>(std::forward<Args>(args)...));
  }
  // The value of type T, or null when none was registered.
  template <class T>
  std::shared_ptr<T> state() const {
    return std::static_pointer_cast<T>(state_any(typeid(T)));
  }

  // The open window with this label.
  std::optional<Window> window(std::string_view label) const;
  std::vector<Window> windows() const;
  // Creates a window with its webview; from another thread this waits for the main loop.
  std::expected<Window, std::string> create_window(WindowOptions options) const;

  // Sends an event to every page that listens on `channel`, in every window. The payload is a
  // JSON text and reaches the page's listeners exactly as given (key order included).
  Result emit(std::string_view channel, std::string payload_json) const;
  // The same, only to the pages of the window labelled `label`.
  Result emit_to(std::string_view label, std::string_view channel, std::string payload_json) const;

  // One task on the worker pool; false when the runtime has stopped (the task is then dropped).
  bool spawn(Task task) const;
  // One job on the blocking pool; its future answers did_not_deliver_error when the job throws
  // or never runs.
  template <class F>
  auto spawn_blocking(F job) const {
    auto [task, future] = package_job(std::move(job));
    spawn_blocking_task(std::move(task));
    return future;
  }
  // The completion form, for callers that must not wait: `then` gets the job's result, or
  // did_not_deliver_error, exactly once, on the pool thread that ran the job (or at once on
  // this thread when the pool has stopped, which the answer false tells).
  template <class F, class Then>
  bool spawn_blocking(F job, Then then) const {
    return spawn_blocking_task(package_job_then(std::move(job), std::move(then)));
  }

  // Runs `task` on the main thread: at once when called there, otherwise posted to the main
  // loop. Answers whether the request was taken.
  Result run_on_main(Task task) const;
  // Asks the main loop to end; Builder::run then returns `code`.
  Result exit(int code) const;

  const Context& context() const;
  static bool on_main_thread();

 private:
  friend struct detail::AppCore;
  explicit App(std::shared_ptr<detail::AppCore> core) : core_(std::move(core)) {}
  bool manage_any(std::type_index type, std::shared_ptr<void> value) const;
  std::shared_ptr<void> state_any(std::type_index type) const;
  bool spawn_blocking_task(Task task) const;

  std::shared_ptr<detail::AppCore> core_;
};

// Called once on the main thread when the loop is ready, before any window exists. An error
// ends run() with "Failed to setup app: <error>".
using SetupHook = std::function<std::expected<void, std::string>(App& app)>;

class Builder {
 public:
  Builder& setup(SetupHook hook);
  Builder& invoke_handler(CommandHandler handler);
  // Starts GTK and the webview runtime, calls the setup hook and runs the main loop on the
  // calling thread (which becomes the main thread) until App::exit or the last window closes
  // (exit code 0). Answers the exit code, or why the application could not be built or set up.
  std::expected<int, std::string> run(Context context);

 private:
  SetupHook setup_;
  CommandHandler handler_;
};

}  // namespace orvak::shell
