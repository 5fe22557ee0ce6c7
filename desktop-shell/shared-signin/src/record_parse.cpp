// Reading the stored record text. The SAX interface is used because the object form must
// refuse a member that occurs twice, which a DOM parser silently merges.
#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "orvak/signin/record.hpp"
#include "orvak/signin/secret_string.hpp"

namespace orvak::signin {
namespace {

using json = nlohmann::json;

enum Slot : std::size_t { slot_v, slot_user_id, slot_refresh_token, slot_updated_at, slot_count };
constexpr std::array<std::string_view, slot_count> slot_names = {"v", "user_id", "refresh_token",
                                                                 "updated_at"};
constexpr std::size_t skip_slot = slot_count;

class RecordReader {
 public:
  // Every callback answers false to stop the parse as soon as the text is invalid.
  bool null() { return scalar_of_wrong_kind(); }
  bool boolean(bool) { return scalar_of_wrong_kind(); }
  bool number_float(json::number_float_t, const json::string_t&) { return scalar_of_wrong_kind(); }
  bool binary(json::binary_t&) { return scalar_of_wrong_kind(); }

  bool number_unsigned(json::number_unsigned_t value) {
    if (skipping()) return true;
    const std::size_t slot = take_slot();
    if (slot == skip_slot) return true;
    if (slot == slot_v && value <= 255) {
      v_ = static_cast<std::uint8_t>(value);
    } else if (slot == slot_updated_at && value <= static_cast<json::number_unsigned_t>(
                                                       std::numeric_limits<std::int64_t>::max())) {
      updated_at_ = static_cast<std::int64_t>(value);
    } else {
      return false;
    }
    return true;
  }

  bool number_integer(json::number_integer_t value) {
    if (skipping()) return true;
    const std::size_t slot = take_slot();
    if (slot == skip_slot) return true;
    if (slot == slot_v && value >= 0 && value <= 255) {
      v_ = static_cast<std::uint8_t>(value);
    } else if (slot == slot_updated_at) {
      updated_at_ = value;
    } else {
      return false;
    }
    return true;
  }

  bool string(json::string_t& value) {
    bool ok = true;
    if (!skipping()) {
      const std::size_t slot = take_slot();
      if (slot == slot_user_id) {
        user_id_ = SecretString(value);
      } else if (slot == slot_refresh_token) {
        refresh_token_ = SecretString(value);
      } else if (slot != skip_slot) {
        ok = false;
      }
    }
    // The parser's buffer held the token; it is not needed any more.
    wipe_bytes(value.data(), value.size());
    return ok;
  }

  bool start_object(std::size_t) { return start_container(Form::object); }
  bool start_array(std::size_t) { return start_container(Form::array); }
  bool end_object() { return end_container(); }
  bool end_array() { return end_container(); }

  bool key(json::string_t& name) {
    if (depth_ != 1) return true;  // inside a skipped member
    pending_ = skip_slot;
    for (std::size_t i = 0; i < slot_count; ++i) {
      if (name == slot_names[i]) pending_ = i;
    }
    return pending_ == skip_slot || !seen_[pending_];
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  std::optional<SharedRecord> record() const {
    for (const bool seen : seen_) {
      if (!seen) return std::nullopt;
    }
    return SharedRecord::make(v_, user_id_.view(), refresh_token_.view(), updated_at_);
  }

 private:
  enum class Form { none, object, array };

  bool skipping() const { return depth_ > 1; }

  // The slot that the value now arriving fills, marking it seen.
  std::size_t take_slot() {
    std::size_t slot = skip_slot;
    if (form_ == Form::object) {
      slot = pending_;
    } else if (form_ == Form::array && next_index_ < slot_count) {
      slot = next_index_++;
    } else {
      return slot_count + 1;  // a fifth array value, or a bare top-level value
    }
    if (slot != skip_slot) seen_[slot] = true;
    return slot;
  }

  bool scalar_of_wrong_kind() {
    if (skipping()) return true;
    return take_slot() == skip_slot;
  }

  bool start_container(Form form) {
    if (depth_ == 0) {
      form_ = form;
      depth_ = 1;
      return true;
    }
    if (skipping()) {
      ++depth_;
      return true;
    }
    // A nested value is only acceptable as an unknown member of the object form.
    if (take_slot() != skip_slot) return false;
    ++depth_;
    return true;
  }

  bool end_container() {
    if (depth_ == 1 && form_ == Form::array && next_index_ != slot_count) return false;
    --depth_;
    return true;
  }

  Form form_ = Form::none;
  int depth_ = 0;
  std::size_t pending_ = skip_slot;
  std::size_t next_index_ = 0;
  std::array<bool, slot_count> seen_{};
  std::uint8_t v_ = 0;
  SecretString user_id_;
  SecretString refresh_token_;
  std::int64_t updated_at_ = 0;
};

}  // namespace

std::optional<SharedRecord> parse_shared_record(std::string_view text) {
  // Only white space may stand around the value, but the JSON reader skips a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  RecordReader reader;
  const bool ok = json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json,
                                  /*strict=*/true);
  if (!ok) return std::nullopt;
  return reader.record();
}

}  // namespace orvak::signin
