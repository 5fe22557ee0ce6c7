// Windows: a GTK top-level window holding one webview, named by a label.
//
// A Window is a cheap, copyable handle. Every operation may be called from any thread: on the
// main thread it runs at once; from another thread it is posted to the main loop and the call
// answers only whether the request was taken (an error once the window is closed or the loop
// has ended). Only url() and is_maximized() wait for the main thread's answer.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvak/shell/context.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace orvak::shell {

namespace detail {
struct AppCore;
struct WindowRecord;
}  // namespace detail

using Result = std::expected<void, std::string>;

struct LogicalSize {
  double width = 0;
  double height = 0;
};

// The first page of a window: an address on the web, or a file of the application's assets.
struct WindowUrl {
  enum class Kind { external, asset };
  Kind kind = Kind::asset;
  std::string value;  // the full address, or the asset path ("index.html")

  static WindowUrl external(std::string url) { return {Kind::external, std::move(url)}; }
  static WindowUrl asset(std::string path) { return {Kind::asset, std::move(path)}; }
};

// The shell never intercepts drags itself: drags and file drops always reach the page as its
// own drag-and-drop events.
struct WindowOptions {
  std::string label;
  WindowUrl url = WindowUrl::asset("index.html");
  std::string title;
  LogicalSize inner_size{800, 600};  // the size when not maximized
  std::optional<LogicalSize> min_inner_size;
  bool maximized = false;
  bool visible = true;
  bool focused = true;
  bool decorations = true;
  bool resizable = true;
  // Run at document start in the top frame only, after the shell's own global scripts.
  std::vector<std::string> init_scripts;
  // Without one the window gets the context's default icon.
  std::optional<RgbaImage> icon;
};

struct WindowEvent {
  enum class Kind { focus_changed, close_requested, destroyed };
  Kind kind;
  bool focused = false;  // for focus_changed
};

class Window {
 public:
  const std::string& label() const { return label_; }

  Result show() const;
  Result hide() const;
  Result focus() const;  // presents the window: raise and give it the keyboard focus
  Result close() const;
  Result center() const;
  Result maximize() const;
  Result unmaximize() const;
  Result set_fullscreen(bool on) const;
  Result set_decorations(bool on) const;
  Result set_inner_size(LogicalSize size) const;
  Result set_min_inner_size(std::optional<LogicalSize> size) const;
  Result set_title(std::string title) const;
  Result navigate(std::string url) const;
  // Every kind of website data of the webview's context, whatever its age. The clear ends
  // later; `then`, when given, runs on the main thread once it has ended (whatever its result),
  // so that a navigation made there can no longer carry the old data. `then` runs only when the
  // request was taken.
  Result clear_all_browsing_data(std::move_only_function<void()> then = nullptr) const;

  // The address the webview shows right now; from another thread this waits for the loop.
  std::expected<std::string, std::string> url() const;
  std::expected<bool, std::string> is_maximized() const;

  // Runs `fn` with the window's webview on the main thread (at once when called there).
  Result run_on_webview(std::function<void(WebKitWebView*)> fn) const;
  // Adds a listener for the window's events; it runs on the main thread until the window is
  // destroyed.
  Result on_event(std::function<void(const WindowEvent&)> listener) const;

  // Whether the window is still open (it may close at any moment after the answer).
  bool alive() const;

 private:
  friend struct detail::AppCore;
  Window(std::shared_ptr<detail::AppCore> app, std::weak_ptr<detail::WindowRecord> record,
         std::string label)
      : app_(std::move(app)), record_(std::move(record)), label_(std::move(label)) {}

  std::shared_ptr<detail::AppCore> app_;
  std::weak_ptr<detail::WindowRecord> record_;
  std::string label_;
};

}  // namespace orvak::shell
