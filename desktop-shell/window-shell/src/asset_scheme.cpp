// The asset scheme, orvak://localhost/<path>: the application's embedded files.
#include <libsoup/soup.h>

#include "app_core.hpp"
#include "assets_http.hpp"
#include "gobject.hpp"
#include "ipc_names.hpp"

namespace orvak::shell::detail {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  auto* core = static_cast<AppCore*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // A null address is parsed as empty text, which is no absolute URI, so the parse fails; host and
  // path then stay empty and the lookup below decides the answer.
  GUri* parsed = g_uri_parse(uri ? uri : "", G_URI_FLAGS_NONE, nullptr);
  std::string host = parsed && g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
  std::string path = parsed ? g_uri_get_path(parsed) : "";
  if (parsed) g_uri_unref(parsed);

  AssetResponse r = asset_response(core->context.assets, host, path);
  // The assets live as long as the context, which outlives every request.
  GInputStream* stream = g_memory_input_stream_new_from_data(
      r.body.data(), static_cast<gssize>(r.body.size()), nullptr);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(r.body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(r.status),
                                        r.status == 200 ? "OK" : "Not Found");
  // The content type is a view, which need not end in a null byte, so a string is made for the C
  // call.
  std::string type(r.content_type);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, AppCore& core) {
  // The core goes in as a bare pointer with no destroy callback: the registration does not keep it
  // alive, so it has to outlive the requests served.
  webkit_web_context_register_uri_scheme(context, asset_scheme, serve, &core, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), asset_scheme);
}

}  // namespace orvak::shell::detail
