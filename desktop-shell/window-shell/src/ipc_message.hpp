// One call as the relay posts it, read in two steps so that the access-control list decides
// before a byte of the arguments is looked at.
//
// The call text is "<name>\n<body>": the command name as a JSON string (which holds no raw line
// feed), then the arguments as JSON text, or "*" and the base64 of a bytes payload.
//
// The relay posts it with the caller's address: as one string "<address>\n<call>" for an
// ordinary call, or, for a long one, as two messages, the head "<address>\n<name>" and then the
// body alone (a joined string would copy an update chunk's megabyte once more, and the body stays
// unconverted until the list has allowed the call). A frame's address never holds a line feed
// (the URL serialiser drops them), so the first one ends it.
// Pure logic.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "orvak/shell/command.hpp"

namespace orvak::shell::detail {

// What is read before the check: who calls, and what.
struct CallHead {
  std::string cmd;
  std::string_view body;  // the rest of the call text, not yet read
};

// Splits the one-string form into the address and the call text.
std::expected<std::pair<std::string_view, std::string_view>, std::string> split_message(
    std::string_view message);

// Reads the command name and nothing more.
std::expected<CallHead, std::string> read_call_head(std::string_view call_text);

// The command name from its line, the JSON string.
std::expected<std::string, std::string> read_command_name(std::string_view line);

// Reads the arguments of an allowed call. Absent or null arguments are an empty object.
std::expected<Payload, std::string> read_call_body(std::string_view body);

// Standard base64 with "=" padding; nothing else is accepted.
std::expected<Bytes, std::string> decode_base64(std::string_view text);

}  // namespace orvak::shell::detail
