// orvak-bare-window [--title TEXT] [--no-maximize] [--trust-cert PEM] URL
//
// The reference the start-up benchmark measures the program against, and the window the e2e
// harness proves itself with: one GTK 3 window with one WebKitWebView loading URL, and nothing
// else (no scripts, no message handler, no custom scheme). It opens the way the program's main
// window does (1280x800, maximized) with the same WebKit environment defaults.
//
// Test certificate: with --trust-cert (test builds default to ORVAK_TEST_TRUSTED_CERT), each
// certificate of the PEM file is allowed for the host names it carries, and a page load that fails
// on TLS is retried when the server's certificate chains to a certificate of the file for
// that host (a few times at most); the server's certificate is then allowed for every one of its
// names that it is valid for. A leaf certificate in the file costs nothing at start; a CA costs one
// retried load.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct Trust {
  WebKitWebContext* context = nullptr;
  std::vector<GObjectPtr<GTlsCertificate>> anchors;
  // Retried loads by host. The allowance reaches the network process on its own path, so a retry
  // may still meet the old verdict; a few retries, never an endless loop.
  std::map<std::string, int> retried;
};

std::vector<std::string> dns_names(GTlsCertificate* cert) {
  std::vector<std::string> out;
  GPtrArray* names = g_tls_certificate_get_dns_names(cert);
  if (names == nullptr) return out;
  for (guint i = 0; i < names->len; ++i) {
    gsize size = 0;
    auto* data =
        static_cast<const char*>(g_bytes_get_data(static_cast<GBytes*>(names->pdata[i]), &size));
    out.emplace_back(data, size);
  }
  g_ptr_array_unref(names);
  return out;
}

bool valid_for(Trust& trust, GTlsCertificate* cert, const std::string& host) {
  GObjectPtr<GSocketConnectable> identity(g_network_address_new(host.c_str(), 443));
  for (auto& anchor : trust.anchors) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (g_tls_certificate_verify(cert, identity.get(), anchor.get()) == 0) return true;
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  return false;
}

void load_trust(Trust& trust, const char* file) {
  GError* error = nullptr;
  GList* certs = g_tls_certificate_list_new_from_file(file, &error);
  if (error != nullptr) {
    g_printerr("orvak-bare-window: cannot read %s: %s\n", file, error->message);
    g_error_free(error);
    return;
  }
  for (GList* l = certs; l != nullptr; l = l->next) {
    auto* cert = G_TLS_CERTIFICATE(l->data);
    for (const auto& name : dns_names(cert)) {
      webkit_web_context_allow_tls_certificate_for_host(trust.context, cert, name.c_str());
    }
    trust.anchors.emplace_back(cert);  // takes the list's reference
  }
  g_list_free(certs);
}

gboolean on_tls_error(WebKitWebView* view, gchar* uri, GTlsCertificate* cert, GTlsCertificateFlags,
                      gpointer data) {
  auto& trust = *static_cast<Trust*>(data);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  std::string host = parsed != nullptr && g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
  if (parsed != nullptr) g_uri_unref(parsed);
  if (trust.retried[host] >= 3 || host.empty() || !valid_for(trust, cert, host)) return FALSE;
  for (const auto& name : dns_names(cert)) {
    if (valid_for(trust, cert, name)) {
      webkit_web_context_allow_tls_certificate_for_host(trust.context, cert, name.c_str());
    }
  }
  ++trust.retried[host];
  webkit_web_view_load_uri(view, uri);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  // The same defaults the program sets before it starts WebKit.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  gtk_init(&argc, &argv);

  const char* title = "bare window";
  const char* uri = nullptr;
  const char* cert_file = nullptr;
#ifdef ORVAK_BARE_TRUSTED_CERT
  cert_file = ORVAK_BARE_TRUSTED_CERT;
#endif
  bool maximize = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
      title = argv[++i];
    } else if (std::strcmp(argv[i], "--trust-cert") == 0 && i + 1 < argc) {
      cert_file = argv[++i];
    } else if (std::strcmp(argv[i], "--no-maximize") == 0) {
      maximize = false;
    } else {
      uri = argv[i];
    }
  }
  if (uri == nullptr) {
    g_printerr("usage: orvak-bare-window [--title TEXT] [--no-maximize] [--trust-cert PEM] URL\n");
    return 2;
  }

  Trust trust;
  trust.context = webkit_web_context_get_default();
  if (cert_file != nullptr && *cert_file != '\0') load_trust(trust, cert_file);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), title);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new();
  g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(on_tls_error), &trust);
  gtk_container_add(GTK_CONTAINER(window), view);
  if (maximize) gtk_window_maximize(GTK_WINDOW(window));
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
