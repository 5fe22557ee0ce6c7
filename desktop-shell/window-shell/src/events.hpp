// Events from the native side (and from pages) to the pages that listen for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvak/shell/window.hpp"

namespace orvak::shell::detail {

struct AppCore;
struct WindowRecord;

// The script, for the relay's world, that hands one event to the page's listeners. The payload
// must be a JSON text; it reaches the page unchanged.
std::string delivery_script(std::string_view channel, std::string_view payload_json);

// Sends to every listening window, or only to the window `label`. Refuses a payload that is not
// one JSON text.
Result emit_event(AppCore& core, std::optional<std::string> label, std::string_view channel,
                  std::string payload_json);

// Main thread: the page of `record` started or stopped listening on `channel`.
void add_listener(WindowRecord& record, std::string_view channel, std::int64_t id);
void remove_listener(WindowRecord& record, std::string_view channel, std::int64_t id);

}  // namespace orvak::shell::detail
