#include "orvak/app/arguments.hpp"

namespace orvak::app {

namespace {

std::string describe(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return "boolean `" + value.dump() + "`";
    case Type::number_integer:
    case Type::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Type::number_float:
      return "floating point `" + value.dump() + "`";
    case Type::string:
      return "string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    case Type::binary:
      return "byte array";
    case Type::discarded:
      break;
  }
  return "value";
}

}  // namespace

std::string ArgumentReader::failure(std::string_view key, std::string_view reason) const {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command_;
  text += "`: ";
  text += reason;
  return text;
}

std::string ArgumentReader::wrong_type(std::string_view key, const nlohmann::json& value,
                                       std::string_view expected) const {
  std::string reason = "invalid type: " + describe(value) + ", expected ";
  reason += expected;
  return failure(key, reason);
}

std::expected<const nlohmann::json*, std::string> ArgumentReader::lookup(
    std::string_view key) const {
  if (arguments_ == nullptr) {
    std::string reason = "command ";
    reason += command_;
    reason += " expected a value for key ";
    reason += key;
    reason += " but the IPC call used a bytes payload";
    return std::unexpected(failure(key, reason));
  }
  if (!arguments_->is_object()) return nullptr;
  const auto it = arguments_->find(key);
  if (it == arguments_->end()) return nullptr;
  return &*it;
}

std::expected<std::string, std::string> ArgumentReader::required_text(std::string_view key) const {
  const auto value = lookup(key);
  if (!value) return std::unexpected(value.error());
  if (*value == nullptr) {
    std::string reason = "command ";
    reason += command_;
    reason += " missing required key ";
    reason += key;
    return std::unexpected(failure(key, reason));
  }
  if (!(*value)->is_string()) return std::unexpected(wrong_type(key, **value, "a string"));
  return (*value)->get<std::string>();
}

std::expected<std::optional<std::string>, std::string> ArgumentReader::optional_text(
    std::string_view key) const {
  const auto value = lookup(key);
  if (!value) return std::unexpected(value.error());
  if (*value == nullptr || (*value)->is_null()) return std::nullopt;
  if (!(*value)->is_string()) return std::unexpected(wrong_type(key, **value, "a string"));
  return (*value)->get<std::string>();
}

std::expected<std::optional<std::uint64_t>, std::string> ArgumentReader::optional_u64(
    std::string_view key) const {
  const auto value = lookup(key);
  if (!value) return std::unexpected(value.error());
  const nlohmann::json* v = *value;
  if (v == nullptr || v->is_null()) return std::nullopt;
  constexpr std::string_view expected = "a non-negative integer of at most 64 bits";
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  // A number written with a fraction or an exponent ("3.0", "1e3") is no count, whole or not.
  if (v->is_number_integer()) {
    const auto n = v->get<std::int64_t>();
    if (n >= 0) return static_cast<std::uint64_t>(n);
  }
  return std::unexpected(wrong_type(key, *v, expected));
}

std::expected<std::optional<float>, std::string> ArgumentReader::optional_f32(
    std::string_view key) const {
  const auto value = lookup(key);
  if (!value) return std::unexpected(value.error());
  const nlohmann::json* v = *value;
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_number()) return std::unexpected(wrong_type(key, *v, "a number"));
  return static_cast<float>(v->get<double>());
}

std::expected<std::optional<double>, std::string> ArgumentReader::optional_f64(
    std::string_view key) const {
  const auto value = lookup(key);
  if (!value) return std::unexpected(value.error());
  const nlohmann::json* v = *value;
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_number()) return std::unexpected(wrong_type(key, *v, "a number"));
  return v->get<double>();
}

}  // namespace orvak::app
