// The start-up hand-off: with a usable shared record, the main window opens the sign-in
// service's hand-off address with a fresh ticket instead of the start address, so the user
// need not sign in again.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "orvak/signin/context.hpp"

namespace orvak::signin {

// Why no hand-off address was made.
enum class StartOutcome : std::uint8_t { no_record, refused, offline, busy, no_vault };

std::string_view start_outcome_text(StartOutcome outcome);

// The hand-off steps after the switch, with a context of the caller's: sets
// last_seen_signout_stamp, then under the device lock refreshes the record, stores the renewed
// one and asks for a ticket. Writes the outcome's log line.
std::expected<std::string, StartOutcome> run_start_handoff(SigninContext& context,
                                                           std::string_view start_address);

// The hand-off address, or nothing (switched off, or an outcome); exactly one log line.
std::optional<std::string> start_handoff(std::string_view start_address);

}  // namespace orvak::signin
