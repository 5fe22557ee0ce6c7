/*
 * Finds, inspects and steers windows through Xlib. State is read afresh from window and root
 * properties on each query, while activation and closing are client messages sent to the root for
 * the window manager to act on. A window can vanish between two calls, so protocol errors are
 * swallowed and lookups report absence instead. Windows created here belong to the session and are
 * destroyed before its connection closes.
 */
#include "orvak/e2e/x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "orvak/e2e/wait.hpp"

namespace orvak::e2e {
namespace {

// Xlib answers a property with memory of its own; this frees it on every path.
struct Property {
  // Use a fresh Property for each read: a second read into the same one would overwrite this
  // pointer and leak the first buffer.
  unsigned char* data = nullptr;
  // Counts items, not bytes. Items of format 32 are stored as longs, so each takes 8 bytes on
  // 64-bit Linux.
  unsigned long count = 0;
  Atom type = None;
  int format = 0;
  ~Property() {
    if (data != nullptr) XFree(data);
  }
};

bool read_property(Display* d, Window w, Atom name, Atom type, Property& p) {
  unsigned long after = 0;
  // Success alone is not enough, as a missing property also succeeds but leaves the data null. A
  // true result can still have a count of 0, so check it before reading an item. The length is in
  // 32-bit units, which allows 4 MiB.
  return XGetWindowProperty(d, w, name, 0, 1 << 20, False, type, &p.type, &p.format, &p.count,
                            &after, &p.data) == Success &&
         p.data != nullptr;
}

// A failed request (a window that went away between two calls) must not end the test process.
int ignore_errors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

bool WindowInfo::has_state(const std::string& name) const {
  return std::ranges::find(states, name) != states.end();
}

struct XSession::Impl {
  Display* display = nullptr;
  std::vector<Window> own;
  ~Impl() {
    // A failed open() destroys an Impl that has no display.
    if (display == nullptr) return;
    for (Window w : own) XDestroyWindow(display, w);
    XCloseDisplay(display);
  }
  // False creates the atom if no client has interned it yet.
  Atom atom(const char* name) { return XInternAtom(display, name, False); }
  Window root() { return DefaultRootWindow(display); }

  void send_to_root(Window w, const char* message, long l0, long l1, long l2) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom(message);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    // The window manager selects these event masks on the root, which is how the message reaches
    // it.
    XSendEvent(display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // Xlib buffers requests; without the flush the message could wait until some later call.
    XFlush(display);
  }
};

XSession::XSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
XSession::XSession(XSession&&) noexcept = default;
XSession& XSession::operator=(XSession&&) noexcept = default;
XSession::~XSession() = default;

std::expected<XSession, std::string> XSession::open() {
  // The handler is process-wide, so it also covers other Xlib connections in the process.
  XSetErrorHandler(ignore_errors);
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(nullptr);
  if (impl->display == nullptr) return std::unexpected("cannot open the X display $DISPLAY");
  return XSession(std::move(impl));
}

std::vector<WindowId> XSession::client_windows() {
  Property p;
  std::vector<WindowId> out;
  if (read_property(impl_->display, impl_->root(), impl_->atom("_NET_CLIENT_LIST"), XA_WINDOW, p)) {
    // Xlib hands out 32-bit items as unsigned longs, so a cast to a 32-bit type would misread the
    // list.
    auto* ids = reinterpret_cast<unsigned long*>(p.data);
    out.assign(ids, ids + p.count);
  }
  return out;
}

std::optional<WindowId> XSession::active_window() {
  Property p;
  if (!read_property(impl_->display, impl_->root(), impl_->atom("_NET_ACTIVE_WINDOW"), XA_WINDOW,
                     p) ||
      p.count == 0) {
    return std::nullopt;
  }
  auto id = *reinterpret_cast<unsigned long*>(p.data);
  // The window manager stores 0 when no window is active.
  return id == 0 ? std::nullopt : std::optional<WindowId>(id);
}

std::optional<WindowInfo> XSession::info(WindowId window) {
  Display* d = impl_->display;
  XWindowAttributes attributes;
  // Fails for a window that has gone, and callers then skip it.
  if (XGetWindowAttributes(d, window, &attributes) == 0) return std::nullopt;
  WindowInfo info;
  info.id = window;
  // Viewable also requires mapped ancestors, so a window inside an unmapped frame does not count.
  info.mapped = attributes.map_state == IsViewable;
  info.width = attributes.width;
  info.height = attributes.height;
  Window child;
  // The attributes give a position relative to the parent, which may be the window manager's
  // frame. Translating the window's own origin gives root coordinates.
  XTranslateCoordinates(d, window, impl_->root(), 0, 0, &info.x, &info.y, &child);
  {
    Property p;
    if (read_property(d, window, impl_->atom("_NET_WM_NAME"), impl_->atom("UTF8_STRING"), p)) {
      info.title.assign(reinterpret_cast<char*>(p.data), p.count);
    }
  }
  {
    Property p;
    // The count test matters because an empty property still returns a buffer.
    if (read_property(d, window, impl_->atom("_NET_WM_PID"), XA_CARDINAL, p) && p.count > 0) {
      info.pid = *reinterpret_cast<long*>(p.data);
    }
  }
  {
    Property p;
    if (read_property(d, window, impl_->atom("_NET_WM_STATE"), XA_ATOM, p)) {
      auto* atoms = reinterpret_cast<Atom*>(p.data);
      for (unsigned long i = 0; i < p.count; ++i) {
        char* name = XGetAtomName(d, atoms[i]);
        if (name != nullptr) {
          info.states.emplace_back(name);
          XFree(name);
        }
      }
    }
  }
  // Both directions are required: a window stretched only vertically is not maximized.
  info.maximized = info.has_state("_NET_WM_STATE_MAXIMIZED_VERT") &&
                   info.has_state("_NET_WM_STATE_MAXIMIZED_HORZ");
  info.fullscreen = info.has_state("_NET_WM_STATE_FULLSCREEN");
  info.hidden = info.has_state("_NET_WM_STATE_HIDDEN");
  // Asked separately from the attributes, so focus may have moved in between.
  info.active = active_window() == window;
  return info;
}

std::vector<WindowInfo> XSession::windows_of(pid_t pid) {
  std::vector<WindowInfo> out;
  for (WindowId w : client_windows()) {
    if (auto i = info(w); i && i->pid == pid) out.push_back(std::move(*i));
  }
  return out;
}

std::optional<WindowInfo> XSession::wait_for_window(
    const std::function<bool(const WindowInfo&)>& match, std::chrono::milliseconds timeout) {
  std::optional<WindowInfo> found;
  wait_until(
      [&] {
        // The list is fetched again on each poll, so windows that appear during the wait are seen.
        // The first match in list order wins.
        for (WindowId w : client_windows()) {
          if (auto i = info(w); i && match(*i)) {
            found = std::move(i);
            return true;
          }
        }
        return false;
      },
      timeout, 50ms);
  return found;
}

std::optional<WindowInfo> XSession::wait_for_window_of(pid_t pid,
                                                       std::chrono::milliseconds timeout) {
  // Unlike windows_of(), this passes over windows that are listed but not viewable.
  return wait_for_window([pid](const WindowInfo& w) { return w.pid == pid && w.mapped; }, timeout);
}

bool XSession::activate(WindowId window) {
  // Source 2 ("pager"): openbox obeys it without its focus-stealing checks.
  impl_->send_to_root(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
  // True says only that the message was sent. Poll info() to learn whether the window became
  // active.
  return true;
}

bool XSession::close(WindowId window) {
  // The fields are ordered differently from activation: the timestamp comes first, then source 2.
  impl_->send_to_root(window, "_NET_CLOSE_WINDOW", CurrentTime, 2, 0);
  return true;
}

WindowId XSession::focus_window() {
  Display* d = impl_->display;
  Window w = XCreateSimpleWindow(d, impl_->root(), 0, 0, 200, 100, 0, 0, 0xffffff);
  XStoreName(d, w, "e2e focus window");
  XMapRaised(d, w);
  XFlush(d);
  // Recorded before the wait, so the window is destroyed with the session even if it is never
  // listed.
  impl_->own.push_back(w);
  // Waits until the window manager lists the window. After 5 seconds the id is returned
  // regardless.
  wait_until(
      [&] {
        auto managed = client_windows();
        return std::ranges::find(managed, w) != managed.end();
      },
      5s);
  return w;
}

int XSession::screen_width() {
  return DisplayWidth(impl_->display, DefaultScreen(impl_->display));
}
int XSession::screen_height() {
  return DisplayHeight(impl_->display, DefaultScreen(impl_->display));
}

}  // namespace orvak::e2e
