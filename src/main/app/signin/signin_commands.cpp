#include "signin/signin_commands.hpp"

#include "orvak/app/call_arguments.hpp"
#include "orvak/app/own_page_check.hpp"
#include "orvak/signin/commands.hpp"

namespace orvak::app {
namespace {

void answer(shell::Reply& reply, const signin::CommandAnswer& result) {
  if (result) return reply.ok(*result);
  reply.err(result.error());
}

// The sign-in module asks with the window alone; the calling page's address comes with the call.
signin::OwnPageCheck own_page_of(const shell::Call& call) {
  return [caller_url = call.caller_url](const shell::Window& window) {
    return is_main_panel_webview(window, caller_url);
  };
}

// Mint and share: the calling window, then the text argument, then the sign-in module's checks.
template <class Command>
void with_text_argument(shell::App& app, shell::Call& call, std::string_view key, Command command) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  const auto argument = arguments_of(call).required_text(key);
  if (!argument) return call.reply.err(argument.error());
  answer(call.reply, command(app, *window, *argument, own_page_of(call)));
}

}  // namespace

void signin_mint_command(shell::App& app, shell::Call call) {
  with_text_argument(app, call, "access", &signin::orvak_signin_mint);
}

void signin_share_command(shell::App& app, shell::Call call) {
  with_text_argument(app, call, "ticket", &signin::orvak_signin_share);
}

void signin_forget_command(shell::App& app, shell::Call call) {
  answer(call.reply, signin::orvak_signin_forget(app));
}

void signin_forget_here_command(shell::App& app, shell::Call call) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  answer(call.reply, signin::orvak_signin_forget_here(app, *window, own_page_of(call)));
}

void signin_state_command(shell::App&, shell::Call call) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  answer(call.reply, signin::orvak_signin_state(*window, own_page_of(call)));
}

}  // namespace orvak::app
