// Sign-out everywhere: ends the shared record's session at the service, removes the record
// and writes a larger sign-out stamp, all under the device lock. Writes no log line.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>

#include "orvak/signin/context.hpp"
#include "orvak/signin/error.hpp"

namespace orvak::signin {

// True when a shared record was there. Fails only with busy or no-vault.
std::expected<bool, SigninError> signout_everywhere(SigninContext& context);

// The stamp that follows `previous`: the larger of `now` and previous + 1 (the largest value
// stays the largest value).
std::int64_t next_signout_stamp(std::int64_t now, std::int64_t previous);

// Writes the stamp and a line feed into "signed-out-at" of `dir`; false on any failure.
bool write_signed_out_at(const std::filesystem::path& dir, std::int64_t stamp);

}  // namespace orvak::signin
