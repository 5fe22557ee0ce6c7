// The operations that orvak_window_ctl offers a page on its own window: which window requests
// each one makes, in order, and which of their failures end the call.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orvak::app::window_ctl {

inline constexpr std::string_view unknown_op_error = "orvak_window_ctl: unknown op";

enum class Op { size, close, front, framed, frameless, maximize, fullscreen };

enum class Request {
  fullscreen_off,
  unmaximize,
  set_inner_size,
  center,
  close,
  show,
  focus,
  decorations_on,
  decorations_off,
  maximize,
  fullscreen_on,
};

struct Step {
  Request request;
  // A refused request either ends the call with its error text or is passed over.
  bool failure_is_reply;
};

// The operation whose name is exactly `name` (no trimming, no case folding).
std::optional<Op> op_named(std::string_view name);

// The requests of `op`, in the order they are asked of the window shell.
std::span<const Step> steps_of(Op op);

struct Size {
  double width;
  double height;
};

// The inner size of "size" in logical pixels: 1280 by 800 when not given, clamped to
// 320..7680 by 240..4320, fractions kept.
Size size_op_size(std::optional<double> width, std::optional<double> height);

}  // namespace orvak::app::window_ctl
