// JSON parsing of a call's message, quick on the long texts that page calls carry (an update
// chunk is over a megabyte of base64). Gives exactly what nlohmann::json::parse gives.
// Pure logic.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace orvak::shell::detail {

// String values at least this long are the ones worth lifting out (see ipc_json.cpp).
inline constexpr std::size_t ipc_json_lift_from = 4096;

// The parsed value, or a discarded value when `text` is not JSON.
nlohmann::json parse_ipc_json(std::string_view text, std::size_t lift_from = ipc_json_lift_from);

}  // namespace orvak::shell::detail
