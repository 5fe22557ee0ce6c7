/*
 * Builds the script that carries an event into a page and runs it in the windows that listen.
 * emit_event checks the payload and builds the script on the calling thread, then hands the rest
 * to the main thread. There it consults the channel table of each window, which add_listener and
 * remove_listener keep up to date.
 */
#include "events.hpp"

#include <nlohmann/json.hpp>

#include "app_core.hpp"
#include "ipc_names.hpp"

namespace orvak::shell::detail {

std::string delivery_script(std::string_view channel, std::string_view payload_json) {
  // The detail is built as text so that the payload keeps its exact bytes and key order.
  std::string detail = "{\"event\":";
  detail += nlohmann::json(std::string(channel)).dump();
  detail += ",\"payload\":";
  detail += payload_json;
  detail += "}";
  std::string script = std::string(relay_deliver_function) + "(";
  // The second dump turns the JSON text into a quoted string literal. Channel "a" with payload
  // {"n":1} gives the argument "{\"event\":\"a\",\"payload\":{\"n\":1}}", so the relay function
  // receives one string.
  script += nlohmann::json(detail).dump();
  script += ");";
  return script;
}

Result emit_event(AppCore& core, std::optional<std::string> label, std::string_view channel,
                  std::string payload_json) {
  // The payload is pasted into the detail unparsed, so text that is not JSON would break the whole
  // detail.
  if (!nlohmann::json::accept(payload_json))
    return std::unexpected(std::string("event payload is not JSON"));
  auto script = delivery_script(channel, payload_json);
  return core.run_on_main([&core, label = std::move(label), channel = std::string(channel),
                           script = std::move(script)]() {
    std::vector<std::shared_ptr<WindowRecord>> targets;
    {
      // The records are copied as shared pointers under the lock, so they stay valid while the
      // scripts are started without it.
      std::lock_guard lock(core.windows_mutex);
      for (auto& [l, r] : core.windows)
        if (!label || *label == l) targets.push_back(r);
    }
    for (auto& r : targets) {
      if (!r->alive || !r->webview) continue;
      if (!r->channels.contains(channel)) continue;
      webkit_web_view_evaluate_javascript(r->webview, script.data(),
                                          static_cast<gssize>(script.size()), relay_world, nullptr,
                                          nullptr, nullptr, nullptr);
    }
  });
}

void add_listener(WindowRecord& record, std::string_view channel, std::int64_t id) {
  auto it = record.channels.find(channel);
  if (it == record.channels.end())
    it = record.channels.emplace(std::string(channel), std::set<std::int64_t>{}).first;
  it->second.insert(id);
}

void remove_listener(WindowRecord& record, std::string_view channel, std::int64_t id) {
  auto it = record.channels.find(channel);
  if (it == record.channels.end()) return;
  it->second.erase(id);
  // A channel without ids is removed, because emit_event takes the mere presence of the channel as
  // a sign that someone listens.
  if (it->second.empty()) record.channels.erase(it);
}

}  // namespace orvak::shell::detail
