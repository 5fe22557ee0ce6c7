#include "signin/signin_commands.hpp"

#include "orvak/app/call_arguments.hpp"
#include "orvak/app/own_page_check.hpp"
#include "orvak/signin/commands.hpp"
#include "orvak/signin/secret_string.hpp"

namespace orvak::app {
namespace {

void answer(shell::Reply& reply, const signin::CommandAnswer& result) {
  if (result) return reply.ok(*result);
  reply.err(result.error());
}

// The reply of a command that answers when its job ends, from whichever thread that is.
signin::AnswerSink answer_later(shell::Reply reply) {
  return
      [reply = std::move(reply)](signin::CommandAnswer result) mutable { answer(reply, result); };
}

// The sign-in module asks with the window alone; the calling page's address comes with the call.
signin::OwnPageCheck own_page_of(const shell::Call& call) {
  return [caller_url = call.caller_url](const shell::Window& window) {
    return is_main_panel_webview(window, caller_url);
  };
}

// The text argument `key` as a secret from the moment it is read: the reader's copy and the
// call's own are wiped at once (the page hands in an access token or a ticket).
std::expected<signin::SecretString, std::string> take_secret_text(shell::Call& call,
                                                                  std::string_view key) {
  auto text = arguments_of(call).required_text(key);
  if (!text) return std::unexpected(text.error());
  signin::SecretString secret(*text);
  signin::wipe_bytes(text->data(), text->size());
  if (auto* args = std::get_if<nlohmann::json>(&call.args); args != nullptr && args->is_object()) {
    if (const auto it = args->find(key); it != args->end() && it->is_string()) {
      auto& original = it->get_ref<std::string&>();
      signin::wipe_bytes(original.data(), original.size());
    }
  }
  return secret;
}

// Mint and share: the calling window, then the text argument, then the sign-in module's checks.
template <class Command>
void with_secret_argument(shell::App& app, shell::Call& call, std::string_view key,
                          Command command) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  auto argument = take_secret_text(call, key);
  if (!argument) return call.reply.err(argument.error());
  const auto own_page = own_page_of(call);
  command(app, *window, std::move(*argument), own_page, answer_later(std::move(call.reply)));
}

}  // namespace

void signin_mint_command(shell::App& app, shell::Call call) {
  with_secret_argument(app, call, "access", &signin::orvak_signin_mint);
}

void signin_share_command(shell::App& app, shell::Call call) {
  with_secret_argument(app, call, "ticket", &signin::orvak_signin_share);
}

void signin_forget_command(shell::App& app, shell::Call call) {
  signin::orvak_signin_forget(app, answer_later(std::move(call.reply)));
}

void signin_forget_here_command(shell::App& app, shell::Call call) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  const auto own_page = own_page_of(call);
  signin::orvak_signin_forget_here(app, *window, own_page, answer_later(std::move(call.reply)));
}

void signin_state_command(shell::App&, shell::Call call) {
  const auto window = calling_window(call);
  if (!window) return call.reply.err(window.error());
  answer(call.reply, signin::orvak_signin_state(*window, own_page_of(call)));
}

}  // namespace orvak::app
