// Readers of a command's arguments. Each answers the value or the exact error text that the
// call is answered with; the first reader that fails ends the call.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::app {

class ArgumentReader {
 public:
  // `arguments` is the call's JSON value (normally an object), or null when the call carried a
  // raw byte payload, from which no argument can be read. Both must outlive the reader.
  ArgumentReader(std::string_view command, const nlohmann::json* arguments)
      : command_(command), arguments_(arguments) {}

  std::expected<std::string, std::string> required_text(std::string_view key) const;
  std::expected<std::optional<std::string>, std::string> optional_text(std::string_view key) const;
  std::expected<std::optional<std::uint64_t>, std::string> optional_u64(std::string_view key) const;
  std::expected<std::optional<float>, std::string> optional_f32(std::string_view key) const;
  std::expected<std::optional<double>, std::string> optional_f64(std::string_view key) const;

  std::string_view command() const { return command_; }

 private:
  // The value under `key`: nullptr when absent; an error when the payload is bytes.
  std::expected<const nlohmann::json*, std::string> lookup(std::string_view key) const;
  std::string failure(std::string_view key, std::string_view reason) const;
  std::string wrong_type(std::string_view key, const nlohmann::json& value,
                         std::string_view expected) const;

  std::string_view command_;
  const nlohmann::json* arguments_;
};

}  // namespace orvak::app
