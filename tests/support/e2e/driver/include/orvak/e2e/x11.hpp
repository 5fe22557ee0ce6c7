#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvak::e2e {

using WindowId = unsigned long;  // an X window id

// What the window manager and the program have said about a top-level window.
struct WindowInfo {
  WindowId id = 0;
  std::string title;                // _NET_WM_NAME, the exact UTF-8 bytes
  long pid = 0;                     // _NET_WM_PID
  std::vector<std::string> states;  // _NET_WM_STATE atom names, e.g. "_NET_WM_STATE_MAXIMIZED_VERT"
  bool maximized = false;           // both _NET_WM_STATE_MAXIMIZED_VERT and _HORZ
  bool fullscreen = false;
  bool hidden = false;
  bool mapped = false;                      // viewable on screen
  bool active = false;                      // _NET_ACTIVE_WINDOW of the root window
  int x = 0, y = 0, width = 0, height = 0;  // client area, in root coordinates
  bool has_state(const std::string& name) const;
};

// A connection to the sandbox's display ($DISPLAY), for reading window state the way the window
// manager sees it and for moving the focus around.
class XSession {
 public:
  static std::expected<XSession, std::string> open();
  XSession(XSession&&) noexcept;
  XSession& operator=(XSession&&) noexcept;
  ~XSession();

  std::vector<WindowId> client_windows();  // _NET_CLIENT_LIST: the windows openbox manages
  std::optional<WindowInfo> info(WindowId window);
  std::vector<WindowInfo> windows_of(pid_t pid);
  // The first managed window for which `match` holds, waiting up to `timeout`.
  std::optional<WindowInfo> wait_for_window(const std::function<bool(const WindowInfo&)>& match,
                                            std::chrono::milliseconds timeout);
  std::optional<WindowInfo> wait_for_window_of(pid_t pid, std::chrono::milliseconds timeout);

  // Asks the window manager to activate (raise and focus) the window, as a pager would.
  bool activate(WindowId window);
  // Asks the window manager to close the window, as its close button would.
  bool close(WindowId window);
  // A plain window of the test's own, mapped and managed; activating it takes the focus away
  // from the program's windows (a focus-out for them), activating theirs again gives it back.
  WindowId focus_window();
  std::optional<WindowId> active_window();
  int screen_width();
  int screen_height();

 private:
  struct Impl;
  explicit XSession(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvak::e2e
