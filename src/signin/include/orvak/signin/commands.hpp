// The five sign-in commands through which the panel drives the shared sign-in. The dispatcher
// reads their arguments and hands over the calling window; each answers the reply value or the
// error text. Mint, share and both forgets start their job on the blocking pool and answer when
// it ends, so no thread waits for it; the state command answers at once, on the event-loop
// thread.
#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "orvak/shell/app.hpp"
#include "orvak/shell/window.hpp"
#include "orvak/signin/secret_string.hpp"

namespace orvak::signin {

using CommandAnswer = std::expected<nlohmann::json, std::string>;
// Takes a command's answer, exactly once, on the thread where the command's work ended.
using AnswerSink = std::move_only_function<void(CommandAnswer)>;
// Whether a window shows the application's own page (the panel in "main").
using OwnPageCheck = std::function<bool(const shell::Window&)>;

// The text of a command whose own-page check failed.
inline constexpr std::string_view not_own_page = "no";
// The text of a command whose job ended without a result.
inline constexpr std::string_view job_did_not_deliver = "worker";

using ForgetResult = std::expected<bool, std::string>;

// Signs the shared sign-in out everywhere on the blocking pool and hands over whether a record
// was removed (false at once when switched off), or the error text.
void signin_forget(const shell::App& app, std::move_only_function<void(ForgetResult)> then);

// The access token and the ticket are secrets from the moment the page's call is read.
void orvak_signin_mint(const shell::App& app, const shell::Window& window, SecretString access,
                       const OwnPageCheck& own_page, AnswerSink answer);
void orvak_signin_share(const shell::App& app, const shell::Window& window, SecretString ticket,
                        const OwnPageCheck& own_page, AnswerSink answer);
void orvak_signin_forget(const shell::App& app, AnswerSink answer);
// Also wipes this application's web session and then reloads the panel start address.
void orvak_signin_forget_here(const shell::App& app, const shell::Window& window,
                              const OwnPageCheck& own_page, AnswerSink answer);
CommandAnswer orvak_signin_state(const shell::Window& window, const OwnPageCheck& own_page);

}  // namespace orvak::signin
