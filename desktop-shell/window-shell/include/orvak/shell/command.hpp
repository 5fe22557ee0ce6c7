// A page's command call as the application's command handler receives it.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orvak/shell/window.hpp"

namespace orvak::shell {

class App;

namespace detail {
struct ReplyState;
}

// The one answer a call gets. Thread-safe and single-use: the first ok() or err() wins, later
// ones do nothing. From a pool thread the answer is posted to the main thread. A Reply destroyed
// without an answer answers the page with an error, so no promise is left hanging.
class Reply {
 public:
  explicit Reply(std::shared_ptr<detail::ReplyState> state) : state_(std::move(state)) {}
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&& other) noexcept;
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply();

  void ok(const nlohmann::json& value);
  // Sends a JSON value already serialised, unchanged (the page gets it parsed).
  void ok_json_text(std::string json_text);
  // Sends bytes; the page gets a Uint8Array.
  void ok_bytes(const std::vector<std::uint8_t>& bytes);
  void err(std::string text);
  // Whether an answer was already given (by this Reply or by the shell).
  bool answered() const;

 private:
  std::shared_ptr<detail::ReplyState> state_;
};

// Arguments arrive as a JSON value, or as raw bytes when the page passed an ArrayBuffer or a
// typed array.
using Bytes = std::vector<std::uint8_t>;
using Payload = std::variant<nlohmann::json, Bytes>;

struct Call {
  std::string name;
  Payload args;
  // The window whose top frame made the call. Its label is the webview's label too: every
  // window holds exactly one webview.
  Window window;
  // The address of the calling page, as its frame reported it when it called.
  std::string caller_url;
  Reply reply;
};

// Gets every call that passed the access-control check, on the main thread, one after the
// other, outside WebKit's own signal (so a command may act on the calling webview at once).
// Built-in keys ("plugin:<group>|<name>") never reach it: the shell answers them itself. Answers
// whether it took the call: false makes the shell reject it with "Command {name} not found". A call
// that was taken is answered through call.reply (which may be moved into a pool task).
using CommandHandler = std::function<bool(App& app, Call& call)>;

}  // namespace orvak::shell
