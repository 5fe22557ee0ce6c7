#pragma once

#include <string_view>

namespace orvak::app {

// The desktop bridge immediately followed by the scope guard, as one text; empty in a build
// that does not carry them.
std::string_view bridge_and_guard();

}  // namespace orvak::app
