// Any bytes a page can hand to the image built-in: decoded within the pixel budget, or refused.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "builtins/image_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = orvak::shell::detail::image_from_encoded(std::span(data, size));
  if (image) {
    const std::uint64_t pixels = std::uint64_t{image->width} * image->height;
    if (pixels == 0 || pixels * 4 > orvak::shell::detail::image_budget_bytes ||
        image->pixels.size() != pixels * 4)
      std::abort();
  } else if (image.error().empty()) {
    std::abort();
  }
  return 0;
}
