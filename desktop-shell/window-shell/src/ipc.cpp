#include "ipc.hpp"

#include <cstdio>
#include <expected>
#include <optional>
#include <utility>

#include "app_core.hpp"
#include "builtins/builtin.hpp"
#include "caller.hpp"
#include "gobject.hpp"
#include "ipc_message.hpp"
#include "ipc_names.hpp"
#include "orvak/embedded/shell_relay_script.hpp"
#include "orvak/shell/acl.hpp"
#include "reply_state.hpp"

namespace orvak::shell::detail {

namespace {

// Holds the page's reply handle; it is released on the main thread only (off it, at the end of
// the process, it is left to the process's end).
class PageReply {
 public:
  PageReply(WebKitScriptMessageReply* reply, JSCContext* js)
      : reply_(webkit_script_message_reply_ref(reply)), js_(GObjectPtr<JSCContext>::retain(js)) {}
  PageReply(PageReply&& o) noexcept
      : reply_(std::exchange(o.reply_, nullptr)), js_(std::move(o.js_)) {}
  PageReply(const PageReply&) = delete;
  ~PageReply() {
    if (reply_ && App::on_main_thread()) webkit_script_message_reply_unref(reply_);
  }
  void send(bool ok, const std::string& text) {
    if (!reply_) return;
    if (ok) {
      auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(js_.get(), text.c_str()));
      webkit_script_message_reply_return_value(reply_, value.get());
    } else {
      webkit_script_message_reply_return_error_message(reply_, text.c_str());
    }
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> js_;
};

void dispatch(AppCore& core, const std::shared_ptr<WindowRecord>& record, Call& call,
              const std::shared_ptr<ReplyState>& state) {
  if (call.name.starts_with("plugin:")) {
    const Builtin* builtin = find_builtin(call.name);
    if (!builtin) return call.reply.err(not_provided_error(call.name));
    BuiltinCall bc{core, *record, call};
    builtin->run(bc);
    return;
  }
  bool taken = false;
  if (core.handler) {
    App app = core.handle();
    taken = core.handler(app, call);
  }
  if (!taken) state->finish(false, "Command " + call.name + " not found");
}

// The relay's message: the caller's address and the command name as UTF-8 texts at once; the
// arguments only when they are asked for. A long call comes as two messages: its head first
// (held by the window), then its arguments alone, which stay the page's value until then.
class PostedCall {
 public:
  // The one string "<address>\n<name>\n<arguments>".
  static std::expected<PostedCall, std::string> read(JSCValue* value) {
    if (!jsc_value_is_string(value)) return std::unexpected(std::string("malformed call"));
    PostedCall posted;
    posted.text_.reset(jsc_value_to_string(value));
    auto parts = split_message(posted.text_.get() ? posted.text_.get() : "");
    if (!parts) return std::unexpected(parts.error());
    auto head = read_call_head(parts->second);
    if (!head) return std::unexpected(head.error());
    posted.url = parts->first;
    posted.cmd = std::move(head->cmd);
    posted.body_ = head->body;
    return posted;
  }

  // The head "<address>\n<name>" held from the message before, and the arguments as `value`.
  static std::expected<PostedCall, std::string> read_apart(std::string head, JSCValue* value) {
    if (!jsc_value_is_string(value)) return std::unexpected(std::string("malformed call"));
    PostedCall posted;
    posted.head_ = std::move(head);
    auto parts = split_message(posted.head_);
    if (!parts) return std::unexpected(parts.error());
    auto cmd = read_command_name(parts->second);
    if (!cmd) return std::unexpected(cmd.error());
    posted.url = parts->first;
    posted.cmd = std::move(*cmd);
    posted.body_value_ = GObjectPtr<JSCValue>::retain(value);
    return posted;
  }

  std::string_view url;
  std::string cmd;

  // The arguments' text: converted here, for an allowed call only, when they came apart.
  std::string_view body() {
    if (body_value_) {
      body_text_.reset(jsc_value_to_string(body_value_.get()));
      body_ = body_text_.get() ? body_text_.get() : "";
      body_value_ = GObjectPtr<JSCValue>();
    }
    return body_;
  }

 private:
  GCharPtr text_;     // the one string
  std::string head_;  // or the held head
  GObjectPtr<JSCValue> body_value_;
  GCharPtr body_text_;
  std::string_view body_;
};

void handle_message(AppCore& core, const std::shared_ptr<WindowRecord>& record, JSCValue* value,
                    WebKitScriptMessageReply* reply) {
  auto refuse = [&](const std::string& text) {
    webkit_script_message_reply_return_error_message(reply, text.c_str());
  };
  // The list decides on the name and the caller alone: a refused call's arguments, megabytes
  // perhaps, are never read.
  std::optional<std::string> head = std::exchange(record->held_head, std::nullopt);
  auto posted = head ? PostedCall::read_apart(std::move(*head), value) : PostedCall::read(value);
  if (!posted) return refuse(posted.error());
  const CallerContext& caller = record->callers.context_of(posted->url);
  auto allowed = check(core.context.acl, posted->cmd, record->label, record->label, caller);
  if (!allowed) return refuse(allowed.error());
  auto args = read_call_body(posted->body());
  if (!args) return refuse(args.error());

  auto state =
      std::make_shared<ReplyState>(core.weak_from_this(), posted->cmd,
                                   [page = PageReply(reply, jsc_value_get_context(value))](
                                       bool ok, std::string t) mutable { page.send(ok, t); });
  Call call{std::move(posted->cmd), std::move(*args), core.handle(record), std::string(posted->url),
            Reply(state)};
  // Not inside WebKit's signal: the command may well act on this very webview.
  auto weak = std::weak_ptr<WindowRecord>(record);
  bool queued =
      core.post([core = core.shared_from_this(), weak, call = std::move(call), state]() mutable {
        auto r = weak.lock();
        if (!r || !r->alive) return call.reply.err(std::string(window_gone_error));
        try {
          dispatch(*core, r, call, state);
        } catch (...) {
          call.reply.err("Command " + call.name + " failed");
        }
      });
  (void)queued;  // refused: the call's Reply was destroyed and answered
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto record = static_cast<std::weak_ptr<WindowRecord>*>(data)->lock();
  try {
    std::shared_ptr<AppCore> core = record ? record->core.lock() : nullptr;
    if (!record || !record->alive || !core) {
      webkit_script_message_reply_return_error_message(reply, window_gone_error.data());
      return TRUE;
    }
    handle_message(*core, record, value, reply);
  } catch (...) {
    webkit_script_message_reply_return_error_message(reply,
                                                     "the window shell failed to take the call");
  }
  return TRUE;
}

// The head of a long call: held until its arguments come, in the next message. The relay posts
// the two back to back from one task, so nothing of its frame comes between. Should a message of
// another document come between all the same, it is refused, not run as another's: a joined call
// begins with its address, which is neither JSON text nor "*", and the held arguments' own
// message, with no head left, has no line feed to split.
void on_head(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto record = static_cast<std::weak_ptr<WindowRecord>*>(data)->lock();
  if (!record) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
  // Anything but a text holds an empty head, which its call is refused for.
  record->held_head = text ? std::string(text.get()) : std::string();
}

void free_weak(gpointer data, GClosure*) {
  delete static_cast<std::weak_ptr<WindowRecord>*>(data);
}

void add_script(WebKitUserContentManager* ucm, const std::string& source, const char* world) {
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               nullptr, nullptr)
            : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_script_unref(script);
}

}  // namespace

void install_ipc(WebKitUserContentManager* ucm, const std::shared_ptr<WindowRecord>& record,
                 const std::vector<std::string>& global_scripts,
                 const std::vector<std::string>& init_scripts) {
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, message_handler,
                                                                         relay_world);
  std::string signal = std::string("script-message-with-reply-received::") + message_handler;
  g_signal_connect_data(ucm, signal.c_str(), G_CALLBACK(on_message),
                        new std::weak_ptr<WindowRecord>(record), free_weak, GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler_in_world(ucm, head_handler,
                                                                       relay_world);
  std::string head_signal = std::string("script-message-received::") + head_handler;
  g_signal_connect_data(ucm, head_signal.c_str(), G_CALLBACK(on_head),
                        new std::weak_ptr<WindowRecord>(record), free_weak, GConnectFlags{});
  add_script(ucm, std::string(orvak::embedded::shell_relay_script), relay_world);
  for (const auto& s : global_scripts) add_script(ucm, s, nullptr);
  for (const auto& s : init_scripts) add_script(ucm, s, nullptr);
}

}  // namespace orvak::shell::detail
