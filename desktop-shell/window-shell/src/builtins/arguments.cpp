/*
 * Reads typed values out of a call's arguments and turns what does not fit into one form of error
 * text. optional_argument finds the value under a key; the string, boolean and rid list readers
 * add their type checks to it, while the single rid and index readers narrow the range of
 * required_integer. Failures come back as std::unexpected strings that a built-in can hand
 * straight to reply.err, so nothing here answers the call itself.
 */
#include "builtins/arguments.hpp"

#include "builtins/builtin.hpp"

namespace orvak::shell::detail {

std::string invalid_argument(const Call& call, std::string_view key, std::string_view why) {
  return "invalid args `" + std::string(key) + "` for command `" + call.name +
         "`: " + std::string(why);
}

// A call whose args hold something other than JSON, such as a bytes payload, reads as having no
// keys. The result points into call.args, so it must not be kept beyond them.
const nlohmann::json* optional_argument(const Call& call, std::string_view key) {
  const auto* json = std::get_if<nlohmann::json>(&call.args);
  if (!json || !json->is_object()) return nullptr;
  auto it = json->find(key);
  if (it == json->end() || it->is_null()) return nullptr;
  return &*it;
}

std::expected<std::optional<std::string>, std::string> optional_string(const Call& call,
                                                                       std::string_view key) {
  const auto* v = optional_argument(call, key);
  // Absence is a success holding an empty optional, distinct from the error for a wrong type.
  if (!v) return std::optional<std::string>{};
  if (!v->is_string()) return std::unexpected(invalid_argument(call, key, "expected a string"));
  return v->get<std::string>();
}

std::expected<std::optional<bool>, std::string> optional_bool(const Call& call,
                                                              std::string_view key) {
  const auto* v = optional_argument(call, key);
  if (!v) return std::optional<bool>{};
  if (!v->is_boolean()) return std::unexpected(invalid_argument(call, key, "expected a boolean"));
  return v->get<bool>();
}

std::expected<bool, std::string> required_bool(const Call& call, std::string_view key) {
  auto v = optional_bool(call, key);
  if (!v) return std::unexpected(v.error());
  // The outer layer of v says whether the type was right, the inner one whether the key was given;
  // a given false passes.
  if (!*v) {
    return std::unexpected(invalid_argument(
        call, key, "command " + call.name + " missing required key " + std::string(key)));
  }
  return **v;
}

std::expected<Rid, std::string> required_rid(const Call& call, std::string_view key) {
  auto v = required_integer(call, key);
  if (!v) return std::unexpected(v.error());
  // Checked before the cast, so that 0, -1 or 4294967296 gives an error and not some converted id.
  if (*v <= 0 || *v > std::int64_t{UINT32_MAX})
    return std::unexpected(invalid_argument(call, key, "expected a resource id"));
  return static_cast<Rid>(*v);
}

std::expected<std::vector<std::uint8_t>, std::string> byte_array(const Call& call,
                                                                 std::string_view key,
                                                                 const nlohmann::json& value) {
  const auto bad = [&] {
    return std::unexpected(invalid_argument(call, key, "expected an array of bytes (0 to 255)"));
  };
  if (!value.is_array()) return bad();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value.size());
  for (const auto& b : value) {
    // The parser stores negative numbers and fractions under other number types, so -1 and 1.5
    // fail the first test and 256 the second.
    if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) return bad();
    bytes.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
  }
  return bytes;
}

std::expected<std::vector<Rid>, std::string> rid_list(const Call& call, std::string_view key) {
  const auto* v = optional_argument(call, key);
  if (!v) {
    return std::unexpected(invalid_argument(
        call, key, "command " + call.name + " missing required key " + std::string(key)));
  }
  const auto bad = [&] {
    return std::unexpected(invalid_argument(call, key, "expected an array of resource ids"));
  };
  if (!v->is_array()) return bad();
  // One bad entry fails the whole list; an empty array gives an empty list, and duplicates stay
  // in.
  std::vector<Rid> rids;
  for (const auto& r : *v) {
    if (!r.is_number_unsigned() || r.get<std::uint64_t>() == 0 ||
        r.get<std::uint64_t>() > UINT32_MAX)
      return bad();
    rids.push_back(static_cast<Rid>(r.get<std::uint64_t>()));
  }
  return rids;
}

std::expected<std::size_t, std::string> required_index(const Call& call, std::string_view key,
                                                       std::size_t max) {
  auto v = required_integer(call, key);
  if (!v) return std::unexpected(v.error());
  // The bound is inclusive: with max 3, positions 0 to 3 pass and 4 is refused.
  if (*v < 0 || static_cast<std::uint64_t>(*v) > max) {
    return std::unexpected(
        invalid_argument(call, key, "expected a position from 0 to " + std::to_string(max)));
  }
  return static_cast<std::size_t>(*v);
}

}  // namespace orvak::shell::detail
