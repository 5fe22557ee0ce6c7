// Build tool: decodes an 8-bit RGBA, non-interlaced PNG into its raw pixels (rows from the top,
// four bytes a pixel), so the program carries its default window icon already decoded.
// usage: png_to_rgba <in.png> <out.rgba> <width> <height>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "png_to_rgba: %s\n", why.c_str());
  std::exit(1);
}

std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
  if (at + 4 > b.size()) fail("truncated file");
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: png_to_rgba <in.png> <out.rgba> <width> <height>");
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
  const std::uint32_t want_w = std::strtoul(argv[3], nullptr, 10);
  const std::uint32_t want_h = std::strtoul(argv[4], nullptr, 10);

  static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) fail("not a PNG");
  std::uint32_t width = 0, height = 0;
  std::vector<unsigned char> compressed;
  for (std::size_t at = 8; at < file.size();) {
    const std::uint32_t length = be32(file, at);
    if (at + 12 + length > file.size()) fail("truncated chunk");
    const std::string kind(file.begin() + at + 4, file.begin() + at + 8);
    const auto data = file.begin() + at + 8;
    if (kind == "IHDR") {
      width = be32(file, at + 8);
      height = be32(file, at + 12);
      // bit depth 8, colour type 6 (RGBA), compression 0, filter 0, no interlace
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) fail("not 8-bit non-interlaced RGBA");
    } else if (kind == "IDAT") {
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (width != want_w || height != want_h) fail("unexpected size");

  const std::size_t stride = std::size_t{width} * 4;
  std::vector<unsigned char> raw((stride + 1) * height);
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, compressed.data(), compressed.size()) != Z_OK ||
      raw_size != raw.size()) {
    fail("bad image data");
  }
  std::vector<unsigned char> pixels(stride * height);
  for (std::size_t y = 0; y < height; ++y) {
    const unsigned char filter = raw[y * (stride + 1)];
    const unsigned char* src = &raw[y * (stride + 1) + 1];
    unsigned char* row = &pixels[y * stride];
    const unsigned char* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      const int a = x >= 4 ? row[x - 4] : 0;
      const int b = up ? up[x] : 0;
      const int c = (up && x >= 4) ? up[x - 4] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = paeth(a, b, c);
          break;
        default:
          fail("bad row filter");
      }
      row[x] = static_cast<unsigned char>(src[x] + predicted);
    }
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(pixels.data()),
            static_cast<std::streamsize>(pixels.size()));
  return out ? 0 : 1;
}
