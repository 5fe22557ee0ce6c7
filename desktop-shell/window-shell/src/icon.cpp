/*
 * Checks that an image holds four bytes for each pixel, then builds a pixbuf over a copy of them;
 * a 2 by 3 image must hold 24 bytes.
 */
#include "icon.hpp"

namespace orvak::shell::detail {

GObjectPtr<GdkPixbuf> pixbuf_from_rgba(const RgbaImage& image) {
  std::size_t expected = std::size_t{image.width} * image.height * 4;
  if (image.width == 0 || image.height == 0 || image.pixels.size() != expected) return {};
  GBytes* bytes = g_bytes_new(image.pixels.data(), image.pixels.size());
  auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                static_cast<int>(image.height), static_cast<int>(image.width * 4)));
  // The pixbuf keeps its own reference to the bytes, so only this function's reference ends here.
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace orvak::shell::detail
