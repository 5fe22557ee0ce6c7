#include "orvak/signin/handoff.hpp"

#include <array>
#include <string>

#include "orvak/signin/directory.hpp"
#include "orvak/signin/handoff_address.hpp"
#include "orvak/signin/lock.hpp"
#include "orvak/signin/log.hpp"
#include "orvak/signin/net.hpp"
#include "orvak/signin/record.hpp"
#include "orvak/signin/switch.hpp"
#include "orvak/signin/vault.hpp"
#include "orvak/signin/watcher_stamp.hpp"

namespace orvak::signin {
namespace {

constexpr std::array<std::string_view, 5> outcome_texts = {"no-record", "refused", "offline",
                                                           "busy", "no-vault"};

using Handoff = std::expected<std::string, StartOutcome>;

// Steps under the lock: refresh, store the renewed record, ask for a ticket.
Handoff renew_and_ticket(SigninContext& context, std::string_view start_address) {
  const auto loaded = load_shared_record(context.vault);
  if (!loaded) return std::unexpected(StartOutcome::no_vault);
  if (!loaded->has_value()) return std::unexpected(StartOutcome::no_record);
  const SharedRecord& record = **loaded;

  const auto refreshed = send_refresh_request(context.http, record.refresh_token());
  if (!refreshed) {
    if (refreshed.error() == NetError::refused) {
      (void)vault_remove_record(context.vault);
      return std::unexpected(StartOutcome::refused);
    }
    return std::unexpected(StartOutcome::offline);
  }

  const auto renewed = shared_record_new(record.user_id(), refreshed->refresh_token.view());
  if (!renewed) return std::unexpected(StartOutcome::no_vault);
  // Stored before the ticket is asked for, so a failed ticket request loses no renewed token.
  const SecretString text = shared_record_to_json(*renewed);
  if (!vault_store_record(context.vault, text.view())) {
    return std::unexpected(StartOutcome::no_vault);
  }

  const auto ticket = mint_ticket(context.http, refreshed->token.view());
  if (!ticket) {
    if (ticket.error() == NetError::refused) {
      (void)vault_remove_record(context.vault);
      return std::unexpected(StartOutcome::refused);
    }
    return std::unexpected(StartOutcome::offline);
  }
  return web_session_url(context.http.base_address(), ticket->view(),
                         sanitize_return_path(start_address));
}

Handoff handoff_steps(SigninContext& context, std::string_view start_address) {
  // Before the lock, whatever follows: a sign-out older than this start never walls it.
  last_seen_signout_stamp().exchange(read_signed_out_at(context.dir));
  auto lock = acquire_device_lock(context.dir, context.lock_wait);
  if (!lock) return std::unexpected(StartOutcome::busy);
  return renew_and_ticket(context, start_address);
}

}  // namespace

std::string_view start_outcome_text(StartOutcome outcome) {
  return outcome_texts.at(static_cast<std::size_t>(outcome));
}

std::expected<std::string, StartOutcome> run_start_handoff(SigninContext& context,
                                                           std::string_view start_address) {
  auto result = handoff_steps(context, start_address);
  if (result) {
    signin_log("start: shared session \u2192 ticket hand-off");
  } else {
    signin_log("start: own sign-in (" + std::string(start_outcome_text(result.error())) + ")");
  }
  return result;
}

std::optional<std::string> start_handoff(std::string_view start_address) {
  if (!shared_signin_enabled()) {
    signin_log("start: off");
    return std::nullopt;
  }
  std::optional<std::string> address;
  {
    SigninContext context = make_signin_context();
    if (auto made = run_start_handoff(context, start_address)) address = std::move(*made);
  }
  return address;
}

}  // namespace orvak::signin
