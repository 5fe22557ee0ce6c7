// The shared sign-in record: the signed-in user's id and a refresh token of the sign-in
// service, kept as one JSON text in the secret store. A SharedRecord exists only in valid
// form; every way of making one checks the rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvak/signin/secret_string.hpp"

namespace orvak::signin {

inline constexpr std::uint8_t shared_record_version = 1;

class SharedRecord {
 public:
  // nullopt when `v` is not 1 or a text breaks its rule.
  static std::optional<SharedRecord> make(std::uint8_t v, std::string_view user_id,
                                          std::string_view refresh_token, std::int64_t updated_at);

  std::uint8_t v() const { return v_; }
  const std::string& user_id() const { return user_id_; }
  std::string_view refresh_token() const { return refresh_token_.view(); }
  std::int64_t updated_at() const { return updated_at_; }

 private:
  SharedRecord(std::string_view user_id, std::string_view refresh_token, std::int64_t updated_at)
      : user_id_(user_id), refresh_token_(refresh_token), updated_at_(updated_at) {}
  std::uint8_t v_ = shared_record_version;
  std::string user_id_;
  SecretString refresh_token_;
  std::int64_t updated_at_ = 0;
};

// A new record with `updated_at` the present time; nullopt when a text breaks its rule.
std::optional<SharedRecord> shared_record_new(std::string_view user_id,
                                              std::string_view refresh_token);

bool user_id_is_valid(std::string_view user_id);
bool refresh_token_is_valid(std::string_view refresh_token);
// True when some byte of `text` lies outside the refresh token's characters.
bool check_token_charset(std::string_view text);

// {"v":1,"user_id":...,"refresh_token":...,"updated_at":...}, no white space.
SecretString shared_record_to_json(const SharedRecord& record);

// The stored text back to a record: an object with the four members in any order (others
// skipped, none twice) or an array of the four values; nullopt for anything else.
std::optional<SharedRecord> parse_shared_record(std::string_view text);

}  // namespace orvak::signin
