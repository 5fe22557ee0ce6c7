#include "orvak/signin/commands.hpp"

#include <filesystem>
#include <string>

#include "orvak/build_settings.hpp"
#include "orvak/signin/context.hpp"
#include "orvak/signin/directory.hpp"
#include "orvak/signin/jobs.hpp"
#include "orvak/signin/log.hpp"
#include "orvak/signin/switch.hpp"
#include "orvak/signin/vault.hpp"
#include "orvak/signin/watcher_stamp.hpp"
#include "orvak/url/url.hpp"

namespace orvak::signin {
namespace {

// Runs a job on the blocking pool and waits for it without holding any lock.
template <class Job>
std::expected<bool, std::string> await_job(const shell::App& app, Job job) {
  auto delivered = app.spawn_blocking(std::move(job)).wait();
  if (!delivered) return std::unexpected(std::string(job_did_not_deliver));
  return std::move(*delivered);
}

CommandAnswer as_answer(const std::expected<bool, std::string>& result) {
  if (!result) return std::unexpected(result.error());
  return nlohmann::json(*result);
}

using MakeJob = JobResult (*)(const std::filesystem::path&, std::string_view);

CommandAnswer run_record_job(const shell::App& app, const shell::Window& window,
                             std::string_view argument, const OwnPageCheck& own_page, MakeJob job) {
  if (!own_page(window)) return std::unexpected(std::string(not_own_page));
  if (!shared_signin_enabled()) return nlohmann::json(false);
  return as_answer(await_job(app, [dir = signin_dir(), argument = std::string(argument), job] {
    return job(dir, argument);
  }));
}

}  // namespace

std::expected<bool, std::string> signin_forget(const shell::App& app) {
  if (!shared_signin_enabled()) return false;
  return await_job(app, [dir = signin_dir()] { return signin_forget_job(dir); });
}

CommandAnswer orvak_signin_mint(const shell::App& app, const shell::Window& window,
                                std::string_view access, const OwnPageCheck& own_page) {
  return run_record_job(app, window, access, own_page, &signin_mint_job);
}

CommandAnswer orvak_signin_share(const shell::App& app, const shell::Window& window,
                                 std::string_view ticket, const OwnPageCheck& own_page) {
  return run_record_job(app, window, ticket, own_page, &signin_adopt_job);
}

CommandAnswer orvak_signin_forget(const shell::App& app) {
  return as_answer(signin_forget(app));
}

CommandAnswer orvak_signin_forget_here(const shell::App& app, const shell::Window& window,
                                       const OwnPageCheck& own_page) {
  if (!own_page(window)) return std::unexpected(std::string(not_own_page));
  const auto removed = signin_forget(app);
  if (!removed) return std::unexpected(removed.error());
  // The stamp our own forget just wrote counts as seen: the watcher must not act on it again.
  last_seen_signout_stamp().exchange(read_signed_out_at(signin_dir()));
  signin_log("forget: this app clears its cookies now");
  // Both are requests to the event loop, in this order; their failures change nothing here.
  (void)window.clear_all_browsing_data();
  if (const auto panel = url::parse(settings::panel_start_address)) {
    (void)window.navigate(panel->href());
  }
  return nlohmann::json(*removed);
}

CommandAnswer orvak_signin_state(const shell::Window& window, const OwnPageCheck& own_page) {
  if (!own_page(window)) return std::unexpected(std::string(not_own_page));
  bool signed_in = false;
  if (shared_signin_enabled()) {
    // Without the lock: the answer must never wait for a job or another application.
    const auto record = load_shared_record(make_signin_context().vault);
    signed_in = record && record->has_value();
  }
  return nlohmann::json{{"signed_in", signed_in}};
}

}  // namespace orvak::signin
