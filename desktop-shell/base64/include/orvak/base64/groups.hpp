// The inner loop of every base64 reader here: whole groups of four characters of the standard
// alphabet, three bytes each. Each reader keeps its own rules for padding, whitespace and the
// end; this part only takes the run of plain groups at the start of a text, which is nearly all
// of a long payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvak::base64 {

// Decodes the groups of four characters at the start of `text` into `out` and stops before the
// first group that holds a byte outside "A-Za-z0-9+/" ("=" and whitespace included), or before
// a last group of fewer than four. Answers the number of characters taken, a multiple of four;
// `out` got three bytes for each four of them and nothing beyond those, so it needs room for
// text.size() / 4 * 3 bytes.
std::size_t decode_groups(std::string_view text, std::uint8_t* out);

}  // namespace orvak::base64
