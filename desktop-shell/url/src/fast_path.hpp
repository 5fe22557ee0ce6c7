// The common case of the basic URL parser, taken in one pass over the input with one allocation
// (the serialization) where the host needs nothing of UTS 46 beyond lower-casing: an absolute
// address of a special scheme other than "file", written "scheme://", without credentials.
#pragma once

#include <optional>
#include <string_view>

#include "orvak/url/url.hpp"

namespace orvak::url {

struct FastPath {
  // The parser's result for `input` (with or without a base: such an input ignores it), or
  // nullopt when the input is not of the common case and the full state machine must run. It
  // is never a failure: whatever could fail, or could need more than the common steps, is
  // left to the state machine.
  static std::optional<Url> parse(std::string_view input);
};

}  // namespace orvak::url
