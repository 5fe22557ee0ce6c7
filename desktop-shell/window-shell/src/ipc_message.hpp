// One call as the relay posts it: [caller address, call JSON], the call being
// {"cmd", "args" | "bytes" (base64)}.
// Pure logic.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "orvak/shell/command.hpp"

namespace orvak::shell::detail {

struct IpcMessage {
  std::string cmd;
  Payload args;
  std::string url;
};

// Fails with the text the page gets for a call it could not have meant.
std::expected<IpcMessage, std::string> parse_ipc_message(std::string_view url,
                                                         std::string_view call_json);

// Standard base64 with "=" padding; nothing else is accepted.
std::expected<Bytes, std::string> decode_base64(std::string_view text);

}  // namespace orvak::shell::detail
