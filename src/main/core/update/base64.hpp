// The base64 decoder of update chunks: standard alphabet, whitespace anywhere, the first "="
// ends the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvak::app {

// The bytes of `text`, or nothing when it holds a byte outside the alphabet, the four
// whitespace bytes (tab, line feed, carriage return, blank) and "=". Decoding stops at the first
// "="; leftover bits at the end are dropped, so a lone character gives no byte.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

}  // namespace orvak::app
