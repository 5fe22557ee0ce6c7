// Images as the built-ins hold them: straight RGBA, four bytes a pixel, rows from the top. Every
// way of making one keeps to one pixel budget, checked before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "builtins/resource_table.hpp"
#include "orvak/shell/context.hpp"

namespace orvak::shell::detail {

// 64 MiB of RGBA: 16 Mi pixels, say 4096 by 4096.
inline constexpr std::uint64_t image_budget_bytes = 64ull << 20;

struct ImageResource : Resource {
  static constexpr std::string_view kind_name = "image";
  std::string_view kind() const override { return kind_name; }
  explicit ImageResource(RgbaImage i) : image(std::move(i)) {}
  RgbaImage image;
};

// Refuses an empty size, a size over the budget, and a byte count other than 4 x width x height.
std::expected<RgbaImage, std::string> image_from_rgba(std::vector<std::uint8_t> rgba,
                                                      std::int64_t width, std::int64_t height);

// Decodes PNG, JPEG or ICO data through gdk-pixbuf; the header's claimed size is checked
// against the budget before decoding.
std::expected<RgbaImage, std::string> image_from_encoded(std::span<const std::uint8_t> data);

// The error for a size over the budget.
std::string image_budget_error(std::uint64_t width, std::uint64_t height);

}  // namespace orvak::shell::detail
