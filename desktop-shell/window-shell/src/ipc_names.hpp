// Names shared by the native side and the two page scripts (relay.js, page_api.js).
#pragma once

namespace orvak::shell::detail {

// The private script world that alone can see the message handler.
inline constexpr const char* relay_world = "shell-relay";
// window.webkit.messageHandlers.<name> inside that world.
inline constexpr const char* message_handler = "shellCall";
// The same for the head of a long call, posted without a reply just before its arguments.
inline constexpr const char* head_handler = "shellCallHead";
// Defined by the relay in its world; takes an event's detail text.
inline constexpr const char* relay_deliver_function = "__shellRelayDeliver";
// The asset scheme and its one host.
inline constexpr const char* asset_scheme = "orvak";
inline constexpr const char* asset_host = "localhost";

}  // namespace orvak::shell::detail
