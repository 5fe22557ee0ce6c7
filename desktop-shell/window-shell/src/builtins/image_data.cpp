/*
 * Makes RGBA images from raw pixels or encoded data, and holds both ways to the same size budget.
 * Raw pixels need only size and length checks. Encoded data passes through several stages: the
 * header's claimed size, the loader's size-prepared signal, and the finished pixbuf, which is then
 * copied into packed rows.
 */
#include "builtins/image_data.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "builtins/image_header.hpp"
#include "gobject.hpp"

namespace orvak::shell::detail {

namespace {

// Each side is bounded first so that the product cannot overflow: two sides of 2^26 give at most
// 2^54 bytes. Exactly 4096 by 4096 still fits; one more column does not.
bool within_budget(std::uint64_t width, std::uint64_t height) {
  return width <= image_budget_bytes && height <= image_budget_bytes &&
         width * height * 4 <= image_budget_bytes;
}

// The loader calls back with the size it is about to allocate for: the last line of defence
// when the data's header said less than the picture holds.
void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  if (!within_budget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
    *static_cast<bool*>(data) = true;
    // The picture will be refused whatever comes out, so one pixel is enough; image_from_encoded
    // reads the flag, not this size.
    gdk_pixbuf_loader_set_size(loader, 1, 1);
  }
}

// Packed straight RGBA from any 8-bit RGB or RGBA pixbuf.
RgbaImage rgba_of(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  // Widened to size_t before multiplying, so the product is not computed in int.
  image.pixels.resize(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Source rows may end in padding, so they are stepped by the stride, while the output rows are
    // packed: 3 RGB pixels take 9 bytes, perhaps in a row of 12, and become 12 bytes of RGBA.
    const guint8* row = pixels + std::size_t(y) * stride;
    std::uint8_t* out = image.pixels.data() + std::size_t(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      std::memcpy(out + x * 4, row + x * channels, 3);
      // Without an alpha channel the pixel is made opaque.
      out[x * 4 + 3] = channels == 4 ? row[x * channels + 3] : 0xff;
    }
  }
  return image;
}

}  // namespace

std::string image_budget_error(std::uint64_t width, std::uint64_t height) {
  return "an image of " + std::to_string(width) + " by " + std::to_string(height) +
         " pixels is over the limit of " + std::to_string(image_budget_bytes >> 20) +
         " MiB of RGBA";
}

std::expected<RgbaImage, std::string> image_from_rgba(std::vector<std::uint8_t> rgba,
                                                      std::int64_t width, std::int64_t height) {
  // The sign is checked before the casts below, which would turn -1 into a huge size.
  if (width <= 0 || height <= 0) return std::unexpected(std::string("an image needs a size"));
  const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
  if (!within_budget(w, h)) return std::unexpected(image_budget_error(w, h));
  // The length must match exactly: 2 by 2 pixels take 16 bytes, and 15 or 17 are refused.
  if (rgba.size() != w * h * 4) {
    return std::unexpected("an image of " + std::to_string(w) + " by " + std::to_string(h) +
                           " pixels takes " + std::to_string(w * h * 4) + " bytes of RGBA, not " +
                           std::to_string(rgba.size()));
  }
  return RgbaImage{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), std::move(rgba)};
}

std::expected<RgbaImage, std::string> image_from_encoded(std::span<const std::uint8_t> data) {
  // The header is read without decoding, so an oversized claim is refused before a loader exists.
  // Its format also picks the loader.
  auto header = read_image_header(data);
  if (!header) return std::unexpected(header.error());
  if (header->width == 0 || header->height == 0)
    return std::unexpected(std::string("the image data claims an empty picture"));
  if (!within_budget(header->width, header->height))
    return std::unexpected(image_budget_error(header->width, header->height));

  GErrorPtr error;
  auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type(
      std::string(loader_name(header->format)).c_str(), error.out()));
  if (!loader) return std::unexpected(std::string("no decoder for this image: ") + error.message());
  bool too_large = false;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &too_large);
  const bool written = gdk_pixbuf_loader_write(loader.get(), data.data(), data.size(), error.out());
  GErrorPtr close_error;
  // Closed even after a failed write, since a loader must be closed before its last reference
  // goes. It has its own error slot because a GError must not be set over an earlier one.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), close_error.out());
  // The signal's target lives on this stack: disconnect before the loader could call again.
  g_signal_handlers_disconnect_by_data(loader.get(), &too_large);
  // Tested before the decoding errors, so that a refused size is reported as such even if the
  // loader failed too.
  if (too_large) return std::unexpected(std::string("the decoded image is over the pixel limit"));
  if (!written || !closed) {
    // The write error came first and is preferred; the close error is used only when the write set
    // none.
    const char* why = error ? error.message() : close_error.message();
    return std::unexpected(std::string("the image data cannot be decoded: ") + why);
  }
  // The pixbuf belongs to the loader and is not released here; rgba_of copies the pixels while the
  // loader is still alive.
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  // rgba_of relies on this: it reads one byte a channel and at least three channels.
  if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
      gdk_pixbuf_get_n_channels(pixbuf) < 3)
    return std::unexpected(std::string("the image data cannot be decoded"));
  if (!within_budget(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf)))
    return std::unexpected(std::string("the decoded image is over the pixel limit"));
  return rgba_of(pixbuf);
}

}  // namespace orvak::shell::detail
