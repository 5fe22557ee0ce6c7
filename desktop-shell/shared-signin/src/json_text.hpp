// Writing JSON strings into secret buffers, for record texts and request bodies.
#pragma once

#include <string_view>

#include "orvak/signin/secret_string.hpp"

namespace orvak::signin {

// Appends `text` as a JSON string with standard escaping (quote, backslash, control bytes).
void append_json_string(SecretString& out, std::string_view text);

}  // namespace orvak::signin
