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

using JobDone = std::move_only_function<void(JobResult)>;

// Runs a job on the blocking pool and hands its result to `then` when it ends; nobody waits,
// so a slow service holds a blocking-pool thread and never a worker of the async runtime.
template <class Job>
void start_job(const shell::App& app, Job job, JobDone then) {
  (void)app.spawn_blocking(
      std::move(job),
      [then = std::move(then)](std::expected<JobResult, std::string> delivered) mutable {
        if (!delivered) return then(std::unexpected(std::string(job_did_not_deliver)));
        then(std::move(*delivered));
      });
}

CommandAnswer as_answer(const JobResult& result) {
  if (!result) return std::unexpected(result.error());
  return nlohmann::json(*result);
}

using MakeJob = JobResult (*)(const std::filesystem::path&, std::string_view);

void run_record_job(const shell::App& app, const shell::Window& window, SecretString argument,
                    const OwnPageCheck& own_page, MakeJob job, AnswerSink answer) {
  if (!own_page(window)) return answer(std::unexpected(std::string(not_own_page)));
  if (!shared_signin_enabled()) return answer(nlohmann::json(false));
  start_job(
      app,
      [dir = signin_dir(), argument = std::move(argument), job] {
        return job(dir, argument.view());
      },
      [answer = std::move(answer)](JobResult result) mutable { answer(as_answer(result)); });
}

}  // namespace

void signin_forget(const shell::App& app, std::move_only_function<void(ForgetResult)> then) {
  if (!shared_signin_enabled()) return then(false);
  start_job(
      app, [dir = signin_dir()] { return signin_forget_job(dir); }, std::move(then));
}

void orvak_signin_mint(const shell::App& app, const shell::Window& window, SecretString access,
                       const OwnPageCheck& own_page, AnswerSink answer) {
  run_record_job(app, window, std::move(access), own_page, &signin_mint_job, std::move(answer));
}

void orvak_signin_share(const shell::App& app, const shell::Window& window, SecretString ticket,
                        const OwnPageCheck& own_page, AnswerSink answer) {
  run_record_job(app, window, std::move(ticket), own_page, &signin_adopt_job, std::move(answer));
}

void orvak_signin_forget(const shell::App& app, AnswerSink answer) {
  signin_forget(app, [answer = std::move(answer)](ForgetResult removed) mutable {
    answer(as_answer(removed));
  });
}

void orvak_signin_forget_here(const shell::App& app, const shell::Window& window,
                              const OwnPageCheck& own_page, AnswerSink answer) {
  if (!own_page(window)) return answer(std::unexpected(std::string(not_own_page)));
  signin_forget(app, [window, answer = std::move(answer)](ForgetResult removed) mutable {
    if (!removed) return answer(std::unexpected(removed.error()));
    // The stamp our own forget just wrote counts as seen: the watcher must not act on it again.
    last_seen_signout_stamp().exchange(read_signed_out_at(signin_dir()));
    signin_log("forget: this app clears its cookies now");
    // The reload waits for the clear to end, so its first request carries no old cookie. Both
    // are requests to the event loop; their failures change nothing here.
    (void)window.clear_all_browsing_data([window] {
      if (const auto panel = url::parse(settings::panel_start_address)) {
        (void)window.navigate(panel->href());
      }
    });
    answer(nlohmann::json(*removed));
  });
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
