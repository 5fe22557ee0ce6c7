#include "orvak/signin/record.hpp"

#include <algorithm>
#include <string>

#include "json_text.hpp"
#include "orvak/signin/directory.hpp"

namespace orvak::signin {
namespace {

constexpr std::size_t user_id_max = 64;
constexpr std::size_t token_min = 16;
constexpr std::size_t token_max = 4096;

bool is_ascii_alnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_user_id_char(char c) {
  return is_ascii_alnum(c) || c == '_' || c == '-';
}

bool is_token_char(char c) {
  constexpr std::string_view extra = "+-./=_~";
  return is_ascii_alnum(c) || extra.find(c) != std::string_view::npos;
}

}  // namespace

bool user_id_is_valid(std::string_view user_id) {
  return !user_id.empty() && user_id.size() <= user_id_max &&
         std::all_of(user_id.begin(), user_id.end(), is_user_id_char);
}

bool check_token_charset(std::string_view text) {
  return !std::all_of(text.begin(), text.end(), is_token_char);
}

bool refresh_token_is_valid(std::string_view refresh_token) {
  return refresh_token.size() >= token_min && refresh_token.size() <= token_max &&
         !check_token_charset(refresh_token);
}

std::optional<SharedRecord> SharedRecord::make(std::uint8_t v, std::string_view user_id,
                                               std::string_view refresh_token,
                                               std::int64_t updated_at) {
  if (v != shared_record_version || !user_id_is_valid(user_id) ||
      !refresh_token_is_valid(refresh_token)) {
    return std::nullopt;
  }
  return SharedRecord(user_id, refresh_token, updated_at);
}

std::optional<SharedRecord> shared_record_new(std::string_view user_id,
                                              std::string_view refresh_token) {
  return SharedRecord::make(shared_record_version, user_id, refresh_token, now_unix_ms());
}

SecretString shared_record_to_json(const SharedRecord& record) {
  SecretString out;
  out.reserve(128);
  out.append("{\"v\":");
  out.append(std::to_string(record.v()));
  out.append(",\"user_id\":");
  append_json_string(out, record.user_id());
  out.append(",\"refresh_token\":");
  append_json_string(out, record.refresh_token());
  out.append(",\"updated_at\":");
  out.append(std::to_string(record.updated_at()));
  out.append('}');
  return out;
}

}  // namespace orvak::signin
