#include "orvak/signin/jobs.hpp"

#include <string>

#include "orvak/signin/error.hpp"
#include "orvak/signin/lock.hpp"
#include "orvak/signin/log.hpp"
#include "orvak/signin/net.hpp"
#include "orvak/signin/record.hpp"
#include "orvak/signin/signout.hpp"
#include "orvak/signin/text.hpp"
#include "orvak/signin/vault.hpp"

namespace orvak::signin {
namespace {

using Step = std::expected<void, SigninError>;

// Exchanges the ticket and stores the record it grants. The caller holds the device lock.
Step store_record_from_ticket(SigninContext& context, std::string_view ticket) {
  auto grant = exchange_ticket_for_session(context.http, ticket);
  if (!grant) return std::unexpected(signin_error_from(grant.error()));
  // The grant's access token is not kept: the record holds only what renews a session.
  const auto record = shared_record_new(grant->user_id, grant->refresh_token.view());
  if (!record) return std::unexpected(SigninError::no_vault);
  const SecretString text = shared_record_to_json(*record);
  if (!vault_store_record(context.vault, text.view()))
    return std::unexpected(SigninError::no_vault);
  return {};
}

Step mint(SigninContext& context, std::string_view access_token) {
  // The blank test only: the token goes out exactly as the page passed it.
  if (trim_unicode_whitespace(access_token).empty()) return std::unexpected(SigninError::bad_token);
  auto lock = acquire_device_lock(context.dir, context.lock_wait);
  if (!lock) return std::unexpected(SigninError::busy);
  const auto ticket = mint_ticket(context.http, access_token);
  if (!ticket) return std::unexpected(signin_error_from(ticket.error()));
  return store_record_from_ticket(context, ticket->view());
}

Step adopt(SigninContext& context, std::string_view ticket) {
  if (trim_unicode_whitespace(ticket).empty()) return std::unexpected(SigninError::bad_ticket);
  auto lock = acquire_device_lock(context.dir, context.lock_wait);
  if (!lock) return std::unexpected(SigninError::busy);
  return store_record_from_ticket(context, ticket);
}

// The lock of a step is released when the step returns, so the line is written after it.
JobResult finish(std::string_view job, const Step& step, std::string_view success_message) {
  if (step) {
    signin_log(success_message);
    return true;
  }
  const std::string text(signin_error_text(step.error()));
  signin_log(std::string(job) + ": " + text);
  return std::unexpected(text);
}

}  // namespace

JobResult signin_mint_job(SigninContext context, std::string_view access_token) {
  return finish("mint", mint(context, access_token), "mint: shared record written");
}

JobResult signin_mint_job(const std::filesystem::path& dir, std::string_view access_token) {
  return signin_mint_job(make_signin_context(dir), access_token);
}

JobResult signin_adopt_job(SigninContext context, std::string_view ticket) {
  return finish("adopt", adopt(context, ticket), "adopt: shared record written");
}

JobResult signin_adopt_job(const std::filesystem::path& dir, std::string_view ticket) {
  return signin_adopt_job(make_signin_context(dir), ticket);
}

JobResult signin_forget_job(SigninContext context) {
  const auto removed = signout_everywhere(context);
  if (!removed) {
    const std::string text(signin_error_text(removed.error()));
    signin_log("forget: " + text);
    return std::unexpected(text);
  }
  signin_log(*removed ? "forget: record removed" : "forget: no record");
  return *removed;
}

JobResult signin_forget_job(const std::filesystem::path& dir) {
  return signin_forget_job(make_signin_context(dir));
}

}  // namespace orvak::signin
