#include "webview_hooks/webview_hooks.hpp"

#include <webkit2/webkit2.h>

#include "orvak/url/url.hpp"

namespace orvak::app {

namespace {

using AllowedHost = std::optional<std::string>;

bool in_scope(WebKitWebView* webview, const AllowedHost& allowed_host) {
  if (!allowed_host) return false;
  const char* uri = webkit_web_view_get_uri(webview);
  if (uri == nullptr) return false;
  const auto parsed = url::parse(uri);
  if (!parsed) return false;
  const auto host = parsed->host();
  return host && *host == *allowed_host;
}

bool is_granted_kind(WebKitPermissionRequest* request) {
  const GType type = G_OBJECT_TYPE(request);
  return g_type_is_a(type, webkit_geolocation_permission_request_get_type()) ||
         g_type_is_a(type, webkit_user_media_permission_request_get_type());
}

// WebKit calls this on the main thread; it decides the request itself and stops the default
// handling, so nothing is ever left to a prompt.
gboolean on_permission_request(WebKitWebView* webview, WebKitPermissionRequest* request,
                               gpointer data) noexcept {
  try {
    const auto& allowed_host = *static_cast<const AllowedHost*>(data);
    if (in_scope(webview, allowed_host) && is_granted_kind(request)) {
      webkit_permission_request_allow(request);
    } else {
      webkit_permission_request_deny(request);
    }
  } catch (...) {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

void free_allowed_host(gpointer data, GClosure*) noexcept {
  delete static_cast<AllowedHost*>(data);
}

}  // namespace

void enable_webview_media(WebKitWebView* webview) {
  WebKitSettings* settings = webkit_web_view_get_settings(webview);
  if (settings == nullptr) return;
  webkit_settings_set_enable_webrtc(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
}

void install_permission_request_handler(std::optional<std::string> allowed_host,
                                        WebKitWebView* webview) {
  auto* data = new AllowedHost(std::move(allowed_host));
  g_signal_connect_data(webview, "permission-request", G_CALLBACK(on_permission_request), data,
                        free_allowed_host, static_cast<GConnectFlags>(0));
}

}  // namespace orvak::app
