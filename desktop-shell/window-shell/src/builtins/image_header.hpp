// What an encoded image says about itself before anything is decoded: its format and the
// largest picture it claims to hold, so that an image over the pixel budget is refused before a
// decoder allocates for it. Pure logic.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace orvak::shell::detail {

enum class ImageFormat { png, jpeg, ico };

struct ImageHeader {
  ImageFormat format;
  // The largest picture the data claims (for an icon file, over all of its pictures).
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The gdk-pixbuf loader name of `format` ("png", "jpeg", "ico").
std::string_view loader_name(ImageFormat format);

// Refuses data that is none of the three formats, or whose header is cut short.
std::expected<ImageHeader, std::string> read_image_header(std::span<const std::uint8_t> data);

}  // namespace orvak::shell::detail
