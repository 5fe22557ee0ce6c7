// The five sign-in commands through which the panel drives the shared sign-in. The dispatcher
// reads their arguments and hands over the calling window; each answers the reply value or the
// error text. Mint, share and both forgets run on a worker task and wait for their job on the
// blocking pool; the state command runs on the event-loop thread.
#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "orvak/shell/app.hpp"
#include "orvak/shell/window.hpp"

namespace orvak::signin {

using CommandAnswer = std::expected<nlohmann::json, std::string>;
// Whether a window shows the application's own page (the panel in "main").
using OwnPageCheck = std::function<bool(const shell::Window&)>;

// The text of a command whose own-page check failed.
inline constexpr std::string_view not_own_page = "no";
// The text of a command whose job ended without a result.
inline constexpr std::string_view job_did_not_deliver = "worker";

// Signs the shared sign-in out everywhere on the blocking pool; false when switched off.
std::expected<bool, std::string> signin_forget(const shell::App& app);

CommandAnswer orvak_signin_mint(const shell::App& app, const shell::Window& window,
                                std::string_view access, const OwnPageCheck& own_page);
CommandAnswer orvak_signin_share(const shell::App& app, const shell::Window& window,
                                 std::string_view ticket, const OwnPageCheck& own_page);
CommandAnswer orvak_signin_forget(const shell::App& app);
// Also wipes this application's web session and reloads the panel start address.
CommandAnswer orvak_signin_forget_here(const shell::App& app, const shell::Window& window,
                                       const OwnPageCheck& own_page);
CommandAnswer orvak_signin_state(const shell::Window& window, const OwnPageCheck& own_page);

}  // namespace orvak::signin
