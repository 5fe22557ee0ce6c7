// Hooks on the main window's webview: WebRTC and media streams on, and a permission handler that
// grants location, camera and microphone to pages of one host and denies everything else.
#pragma once

#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace orvak::app {

// Main thread only.
void enable_webview_media(WebKitWebView* webview);

// Decides every permission request of `webview` from then on. Without an allowed host every
// request is denied. Main thread only.
void install_permission_request_handler(std::optional<std::string> allowed_host,
                                        WebKitWebView* webview);

}  // namespace orvak::app
