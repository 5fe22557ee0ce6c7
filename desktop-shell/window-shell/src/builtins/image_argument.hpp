// An image as another built-in takes it (a menu item's icon, a tray icon): the rid of an image
// of the calling webview, or the encoded bytes of one (PNG, JPEG or ICO, as an array of numbers).
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "builtins/builtin.hpp"

namespace orvak::shell::detail {

// Nothing when the key is absent or null.
std::expected<std::optional<RgbaImage>, std::string> image_argument(BuiltinCall& c,
                                                                    std::string_view key);

}  // namespace orvak::shell::detail
