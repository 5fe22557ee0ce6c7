// orvak-bare-handler [--trust-cert PEM] URL
//
// The floor the command-call and update benchmarks compare against: the bare WebKitGTK way of
// carrying a page's calls to native code and back. One window, one webview, one script message
// handler with reply ("x", in the page's own world: no relay, no private world, no access
// check), carrying JSON text both ways: the page posts JSON.stringify(call) and parses the text
// it gets back. The handler echoes a short call as it came; a long one (an update chunk) is read
// out of the message as a C string and answered with its length. The page (bench/pages) measures
// and reports to the e2e server, the same page the program is measured on.
//
// Test certificate: every certificate of the PEM file (test builds default to
// ORVAK_TEST_TRUSTED_CERT) is allowed up front for the hosts it names, as the program does.
// Runs in the sandbox (tests/support/e2e/in-sandbox), driven by the benchmarks.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Above this a call is a chunk: answered with its length rather than echoed.
constexpr std::size_t echo_limit = 4096;

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer) {
  JSCContext* context = jsc_value_get_context(value);
  char* text = jsc_value_to_string(value);
  const std::size_t length = std::strlen(text);
  JSCValue* answer = length <= echo_limit
                         ? jsc_value_new_string(context, text)
                         : jsc_value_new_string(context, std::to_string(length).c_str());
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  g_free(text);
  return TRUE;
}

void trust_up_front(WebKitWebContext* context, const char* file) {
  GError* error = nullptr;
  GList* certs = g_tls_certificate_list_new_from_file(file, &error);
  if (error != nullptr) {
    g_printerr("orvak-bare-handler: cannot read %s: %s\n", file, error->message);
    g_error_free(error);
    return;
  }
  for (GList* l = certs; l != nullptr; l = l->next) {
    auto* cert = G_TLS_CERTIFICATE(l->data);
    GPtrArray* names = g_tls_certificate_get_dns_names(cert);
    for (guint i = 0; names != nullptr && i < names->len; ++i) {
      gsize size = 0;
      auto* data =
          static_cast<const char*>(g_bytes_get_data(static_cast<GBytes*>(names->pdata[i]), &size));
      webkit_web_context_allow_tls_certificate_for_host(context, cert,
                                                        std::string(data, size).c_str());
    }
    if (names != nullptr) g_ptr_array_unref(names);
  }
  g_list_free_full(certs, g_object_unref);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  gtk_init(&argc, &argv);
  const char* uri = nullptr;
  const char* cert_file = nullptr;
#ifdef ORVAK_BARE_TRUSTED_CERT
  cert_file = ORVAK_BARE_TRUSTED_CERT;
#endif
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trust-cert") == 0 && i + 1 < argc) {
      cert_file = argv[++i];
    } else {
      uri = argv[i];
    }
  }
  if (uri == nullptr) {
    g_printerr("usage: orvak-bare-handler [--trust-cert PEM] URL\n");
    return 2;
  }
  if (cert_file != nullptr && *cert_file != '\0') {
    trust_up_front(webkit_web_context_get_default(), cert_file);
  }

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  g_signal_connect(ucm, "script-message-with-reply-received::x", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "x", nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(ucm);
  g_object_unref(ucm);  // the view holds it now
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_window_maximize(GTK_WINDOW(window));
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
