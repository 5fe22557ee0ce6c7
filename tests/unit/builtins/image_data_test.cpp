// Making images: from RGBA with a size, and by decoding PNG, JPEG and ICO through gdk-pixbuf,
// with the pixel budget checked before any decoder allocates.
#include "builtins/image_data.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstring>

namespace orvak::shell::detail {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 3 by 2 picture with distinct pixels and alphas.
const Bytes pixels = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                      10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 255};

Bytes encode(const char* format, bool alpha = true, int width = 3, int height = 2) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height);
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    guint8* row = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf);
    for (int x = 0; x < width; ++x)
      std::memcpy(row + x * channels, &pixels[((y * width + x) % 6) * 4], channels);
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, nullptr, nullptr))
      << format;
  Bytes out(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return out;
}

// A PNG signature and an IHDR chunk that claims `width` by `height`, and nothing after.
Bytes png_claiming(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

// An icon directory of one entry whose data is `picture`.
Bytes ico_holding(const Bytes& picture) {
  Bytes b = {0, 0, 1, 0, 1, 0, /* entry */ 16, 16, 0, 0, 1, 0, 32, 0};
  const auto size = static_cast<std::uint32_t>(picture.size());
  for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<std::uint8_t>(size >> shift));
  b.insert(b.end(), {22, 0, 0, 0});
  b.insert(b.end(), picture.begin(), picture.end());
  return b;
}

TEST(ImageFromRgba, Table) {
  struct Case {
    const char* name;
    std::size_t bytes;
    std::int64_t width, height;
    const char* error;  // null: made
  } cases[] = {
      {"exact", 8, 2, 1, nullptr},
      {"one byte short", 7, 2, 1, "an image of 2 by 1 pixels takes 8 bytes of RGBA, not 7"},
      {"one byte over", 9, 2, 1, "takes 8 bytes of RGBA, not 9"},
      {"no width", 0, 0, 5, "an image needs a size"},
      {"negative height", 0, 5, -1, "an image needs a size"},
      {"over the budget", 0, 4097, 4096, "is over the limit of 64 MiB of RGBA"},
      {"a product that overflows", 0, std::int64_t{1} << 32, std::int64_t{1} << 32,
       "is over the limit"},
  };
  for (const auto& c : cases) {
    auto image = image_from_rgba(Bytes(c.bytes, 7), c.width, c.height);
    if (!c.error) {
      ASSERT_TRUE(image) << c.name << ": " << image.error();
      EXPECT_EQ(image->width, c.width) << c.name;
      EXPECT_EQ(image->pixels.size(), c.bytes) << c.name;
    } else {
      ASSERT_FALSE(image) << c.name;
      EXPECT_NE(image.error().find(c.error), std::string::npos) << c.name << ": " << image.error();
    }
  }
}

TEST(ImageFromRgba, TheWholeBudgetFits) {
  auto image = image_from_rgba(Bytes(image_budget_bytes), 4096, 4096);
  ASSERT_TRUE(image) << image.error();
}

TEST(ImageFromEncoded, DecodesTheThreeFormats) {
  auto png = image_from_encoded(encode("png"));
  ASSERT_TRUE(png) << png.error();
  EXPECT_EQ(png->width, 3u);
  EXPECT_EQ(png->height, 2u);
  EXPECT_EQ(png->pixels, pixels);  // straight RGBA, rows from the top

  auto rgb = image_from_encoded(encode("png", false));
  ASSERT_TRUE(rgb) << rgb.error();
  EXPECT_EQ(rgb->pixels[3], 255);  // opaque without an alpha channel
  EXPECT_EQ(rgb->pixels[7], 255);

  auto ico = image_from_encoded(encode("ico"));
  ASSERT_TRUE(ico) << ico.error();
  EXPECT_EQ(ico->width, 3u);
  EXPECT_EQ(ico->height, 2u);
  EXPECT_EQ(ico->pixels[0], 255);

  auto jpeg = image_from_encoded(encode("jpeg", false, 16, 8));
  ASSERT_TRUE(jpeg) << jpeg.error();
  EXPECT_EQ(jpeg->width, 16u);
  EXPECT_EQ(jpeg->height, 8u);
  EXPECT_EQ(jpeg->pixels.size(), 16u * 8 * 4);
}

TEST(ImageFromEncoded, RefusesBadAndOversizedData) {
  const Bytes png = encode("png");
  struct Case {
    const char* name;
    Bytes data;
    const char* error;
  } cases[] = {
      {"empty", {}, "the image is not PNG, JPEG or ICO data"},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not PNG, JPEG or ICO"},
      {"png cut in its header", Bytes(png.begin(), png.begin() + 20), "cut short"},
      {"png cut after its header", Bytes(png.begin(), png.begin() + 40), "cannot be decoded"},
      {"png claiming a huge picture", png_claiming(100000, 100000),
       "an image of 100000 by 100000 pixels is over the limit"},
      {"png one row over the budget", png_claiming(4096, 4097), "is over the limit"},
      {"png claiming no pixels", png_claiming(0, 10), "claims an empty picture"},
      {"icon whose png claims a huge picture", ico_holding(png_claiming(70000, 70000)),
       "over the limit"},
      {"icon with no pictures", {0, 0, 1, 0, 0, 0}, "without pictures"},
      {"jpeg without a frame", {0xff, 0xd8, 0xff, 0xd9}, "without a frame header"},
      {"jpeg frame claiming a huge picture",
       {0xff, 0xd8, 0xff, 0xc0, 0, 17, 8, 0xff, 0xff, 0xff, 0xff, 3},
       "over the limit"},
  };
  for (const auto& c : cases) {
    auto image = image_from_encoded(c.data);
    ASSERT_FALSE(image) << c.name;
    EXPECT_NE(image.error().find(c.error), std::string::npos) << c.name << ": " << image.error();
  }
}

}  // namespace
}  // namespace orvak::shell::detail
