#include <glib.h>

#include <cstdio>

#include "app_core.hpp"
#include "reply_state.hpp"

namespace orvak::shell {

namespace detail {

std::string dropped_reply_error(std::string_view command) {
  return "Command " + std::string(command) + " ended without a reply";
}

void ReplyState::finish(bool ok, std::string text) {
  if (answered.exchange(true)) return;
  Deliver d = std::move(deliver);
  if (!d) return;
  if (App::on_main_thread()) {
    try {
      d(ok, std::move(text));
    } catch (...) {
      std::fputs("window shell: delivering a reply failed\n", stderr);
    }
    return;
  }
  auto app = core.lock();
  if (!app) return;
  // A refused post destroys the closure: the page is gone with the loop.
  app->post([d = std::move(d), ok, text = std::move(text)]() mutable { d(ok, std::move(text)); });
}

}  // namespace detail

Reply& Reply::operator=(Reply&& other) noexcept {
  if (this != &other) {
    if (state_) state_->finish(false, detail::dropped_reply_error(state_->command));
    state_ = std::move(other.state_);
  }
  return *this;
}

Reply::~Reply() {
  if (state_) state_->finish(false, detail::dropped_reply_error(state_->command));
}

void Reply::ok(const nlohmann::json& value) {
  if (!state_) return;
  std::string text;
  try {
    text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    state_->finish(false, "Command " + state_->command + " answered a value that is not JSON");
    return;
  }
  state_->finish(true, std::move(text));
}

void Reply::ok_json_text(std::string json_text) {
  if (!state_) return;
  if (!nlohmann::json::accept(json_text)) {
    state_->finish(false, "Command " + state_->command + " answered a value that is not JSON");
    return;
  }
  state_->finish(true, std::move(json_text));
}

// The reply text of bytes: "#" and their base64. No JSON text begins with "#", so the page
// tells bytes from a JSON value by the first character.
void Reply::ok_bytes(const std::vector<std::uint8_t>& bytes) {
  if (!state_) return;
  gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
  std::string text = "#";
  text += encoded;
  g_free(encoded);
  state_->finish(true, std::move(text));
}

void Reply::err(std::string text) {
  if (state_) state_->finish(false, std::move(text));
}

bool Reply::answered() const {
  return !state_ || state_->answered.load();
}

}  // namespace orvak::shell
