// The basic URL parser's state machine, the full way that every input can take.
#pragma once

#include <expected>
#include <string_view>

#include "orvak/url/url.hpp"

namespace orvak::url::detail {

// What parse() answers, without the fast path in front.
std::expected<Url, ParseError> parse_with_state_machine(std::string_view input, const Url* base);

}  // namespace orvak::url::detail
