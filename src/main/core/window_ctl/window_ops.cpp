#include "window_ctl/window_ops.hpp"

#include <array>
#include <utility>

#include "window_ctl/clamp_size.hpp"

namespace orvak::app::window_ctl {

namespace {

using enum Request;

constexpr std::array size_steps{Step{fullscreen_off, false}, Step{unmaximize, false},
                                Step{set_inner_size, true}, Step{center, false}};
constexpr std::array close_steps{Step{close, true}};
constexpr std::array front_steps{Step{show, false}, Step{focus, true}};
constexpr std::array framed_steps{Step{decorations_on, true}};
constexpr std::array frameless_steps{Step{decorations_off, true}};
constexpr std::array maximize_steps{Step{maximize, true}};
constexpr std::array fullscreen_steps{Step{fullscreen_on, true}};

struct OpEntry {
  std::string_view name;
  Op op;
  std::span<const Step> steps;
};

constexpr std::array<OpEntry, 7> ops{{
    {"size", Op::size, size_steps},
    {"close", Op::close, close_steps},
    {"front", Op::front, front_steps},
    {"framed", Op::framed, framed_steps},
    {"frameless", Op::frameless, frameless_steps},
    {"maximize", Op::maximize, maximize_steps},
    {"fullscreen", Op::fullscreen, fullscreen_steps},
}};

constexpr SizeBounds size_op_bounds{.default_width = 1280,
                                    .default_height = 800,
                                    .min_width = 320,
                                    .max_width = 7680,
                                    .min_height = 240,
                                    .max_height = 4320};

}  // namespace

std::optional<Op> op_named(std::string_view name) {
  for (const auto& entry : ops) {
    if (entry.name == name) return entry.op;
  }
  return std::nullopt;
}

std::span<const Step> steps_of(Op op) {
  for (const auto& entry : ops) {
    if (entry.op == op) return entry.steps;
  }
  return {};
}

Size size_op_size(std::optional<double> width, std::optional<double> height) {
  const auto [w, h] = clamp_size(size_op_bounds, width, height);
  return {w, h};
}

}  // namespace orvak::app::window_ctl
