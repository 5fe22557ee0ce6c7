#include "builtins/image_header.hpp"

#include <algorithm>
#include <array>

namespace orvak::shell::detail {

namespace {

using Data = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t big_endian(Data d, std::size_t at, std::size_t bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v = (v << 8) | d[at + i];
  return v;
}
std::uint32_t little_endian(Data d, std::size_t at, std::size_t bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = bytes; i > 0; --i) v = (v << 8) | d[at + i - 1];
  return v;
}

bool is_png(Data d) {
  return d.size() >= png_signature.size() &&
         std::equal(png_signature.begin(), png_signature.end(), d.begin());
}

const std::string cut_short = "the image data is cut short";

// The signature, then the IHDR chunk first: length, "IHDR", width, height (big-endian).
std::expected<ImageHeader, std::string> png_header(Data d) {
  if (d.size() < 24) return std::unexpected(cut_short);
  if (big_endian(d, 12, 4) != 0x49484452) return std::unexpected(std::string("a PNG without IHDR"));
  return ImageHeader{ImageFormat::png, big_endian(d, 16, 4), big_endian(d, 20, 4)};
}

// Markers from the start of the image until a start-of-frame, which holds the height, then the
// width (big-endian, two bytes each) after its length and precision.
std::expected<ImageHeader, std::string> jpeg_header(Data d) {
  std::size_t at = 2;
  while (at + 4 <= d.size()) {
    if (d[at] != 0xff) return std::unexpected(std::string("a JPEG with a broken marker"));
    const std::uint8_t marker = d[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    const bool standalone = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
    if (standalone) {
      at += 2;
      continue;
    }
    if (marker == 0xda || marker == 0xd9) break;  // scan data or end before any frame
    const std::size_t length = big_endian(d, at + 2, 2);
    const bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (at + 9 > d.size()) return std::unexpected(cut_short);
      return ImageHeader{ImageFormat::jpeg, big_endian(d, at + 7, 2), big_endian(d, at + 5, 2)};
    }
    if (length < 2) return std::unexpected(std::string("a JPEG with a broken marker"));
    at += 2 + length;
  }
  return std::unexpected(std::string("a JPEG without a frame header"));
}

// The directory: reserved 0, type 1 (icon) or 2 (cursor), count; then 16 bytes an entry, whose
// width and height bytes say 0 for 256, and whose data may be a whole PNG with its own size.
std::expected<ImageHeader, std::string> ico_header(Data d) {
  const std::size_t count = little_endian(d, 4, 2);
  if (count == 0) return std::unexpected(std::string("an icon file without pictures"));
  if (d.size() < 6 + 16 * count) return std::unexpected(cut_short);
  ImageHeader h{ImageFormat::ico};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    std::uint32_t width = d[entry] ? d[entry] : 256;
    std::uint32_t height = d[entry + 1] ? d[entry + 1] : 256;
    const std::size_t offset = little_endian(d, entry + 12, 4);
    if (offset < d.size()) {
      const Data picture = d.subspan(offset);
      if (is_png(picture)) {
        auto inner = png_header(picture);
        if (!inner) return std::unexpected(inner.error());
        width = inner->width;
        height = inner->height;
      }
    }
    // The largest by area, so that the budget check sees the worst picture of the file.
    if (std::uint64_t{width} * height > std::uint64_t{h.width} * h.height) {
      h.width = width;
      h.height = height;
    }
  }
  return h;
}

bool is_ico(Data d) {
  return d.size() >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0;
}

}  // namespace

std::string_view loader_name(ImageFormat format) {
  switch (format) {
    case ImageFormat::png:
      return "png";
    case ImageFormat::jpeg:
      return "jpeg";
    case ImageFormat::ico:
      return "ico";
  }
  return "";
}

std::expected<ImageHeader, std::string> read_image_header(Data data) {
  if (is_png(data)) return png_header(data);
  if (data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
    return jpeg_header(data);
  if (is_ico(data)) return ico_header(data);
  return std::unexpected(std::string("the image is not PNG, JPEG or ICO data"));
}

}  // namespace orvak::shell::detail
