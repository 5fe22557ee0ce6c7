// The blocking work of the sign-in commands: each job runs once on the blocking pool, takes the
// device lock where it changes the shared record, and writes one log line.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "orvak/signin/context.hpp"

namespace orvak::signin {

// Success carries a flag (true for mint and adopt; whether a record was removed for forget);
// failure carries the error text the page sees.
using JobResult = std::expected<bool, std::string>;

// Turns an access token the page holds into the shared record.
JobResult signin_mint_job(const std::filesystem::path& dir, std::string_view access_token);
JobResult signin_mint_job(SigninContext context, std::string_view access_token);

// The same from a ticket the page holds.
JobResult signin_adopt_job(const std::filesystem::path& dir, std::string_view ticket);
JobResult signin_adopt_job(SigninContext context, std::string_view ticket);

// Signs the shared sign-in out everywhere.
JobResult signin_forget_job(const std::filesystem::path& dir);
JobResult signin_forget_job(SigninContext context);

}  // namespace orvak::signin
