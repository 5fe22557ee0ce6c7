// Reading a built-in's arguments: keys of the call's JSON object, with the shell's error text
// "invalid args `{key}` for command `{name}`: {why}". A missing key of an optional argument, or
// one given as null, reads as nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builtins/resource_table.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::shell::detail {

std::string invalid_argument(const Call& call, std::string_view key, std::string_view why);

// The value under `key`, or null when the key is absent or the arguments are no object.
const nlohmann::json* optional_argument(const Call& call, std::string_view key);

std::expected<std::optional<std::string>, std::string> optional_string(const Call& call,
                                                                       std::string_view key);
std::expected<std::optional<bool>, std::string> optional_bool(const Call& call,
                                                              std::string_view key);
std::expected<bool, std::string> required_bool(const Call& call, std::string_view key);
std::expected<Rid, std::string> required_rid(const Call& call, std::string_view key = "rid");
// Raw bytes as an array of numbers 0 to 255.
std::expected<std::vector<std::uint8_t>, std::string> byte_array(const Call& call,
                                                                 std::string_view key,
                                                                 const nlohmann::json& value);
// A list of rids.
std::expected<std::vector<Rid>, std::string> rid_list(const Call& call, std::string_view key);

// A non-negative integer no larger than `max`.
std::expected<std::size_t, std::string> required_index(const Call& call, std::string_view key,
                                                       std::size_t max);

}  // namespace orvak::shell::detail
