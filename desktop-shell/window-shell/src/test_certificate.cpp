// Test builds trust one extra certificate for the test hosts; release builds carry no such path.
#include "app_core.hpp"
#include "orvak/build_settings.hpp"

#ifdef ORVAK_HAS_TEST_TRUSTED_CERT
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "gobject.hpp"
#endif

namespace orvak::shell::detail {

#ifdef ORVAK_HAS_TEST_TRUSTED_CERT

namespace {

struct Trust {
  GTlsCertificate* authority = nullptr;
  std::vector<std::string> hosts;
  std::map<std::string, int> retries;
};

// The allowance reaches the network process on another channel than the page load does, so a
// retry can still meet the old refusal; it is tried again a few times, a little later each time.
constexpr int max_retries = 5;

struct Retry {
  GWeakRef view;
  std::string uri;
};

gboolean retry_load(gpointer data) {
  auto* retry = static_cast<Retry*>(data);
  if (auto* view = static_cast<WebKitWebView*>(g_weak_ref_get(&retry->view))) {
    webkit_web_view_load_uri(view, retry->uri.c_str());
    g_object_unref(view);
  }
  return G_SOURCE_REMOVE;
}

void free_retry(gpointer data) {
  auto* retry = static_cast<Retry*>(data);
  g_weak_ref_clear(&retry->view);
  delete retry;
}

bool issued_for(const Trust& trust, GTlsCertificate* certificate, const std::string& host) {
  GSocketConnectable* identity = g_network_address_new(host.c_str(), 443);
  GTlsCertificateFlags flags = g_tls_certificate_verify(certificate, identity, trust.authority);
  g_object_unref(identity);
  return flags == 0;
}

// The authority's own certificate is allowed up front. A server certificate that it issued is
// met first by a page load: it is then allowed for every listed host it is valid for (so inner
// frames and requests to those hosts pass too) and the load is retried.
gboolean on_tls_error(WebKitWebView* view, const char* failing_uri, GTlsCertificate* certificate,
                      GTlsCertificateFlags, gpointer data) {
  auto* trust = static_cast<Trust*>(data);
  GUri* uri = g_uri_parse(failing_uri, G_URI_FLAGS_NONE, nullptr);
  if (!uri) return FALSE;
  std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  g_uri_unref(uri);
  bool listed = std::find(trust->hosts.begin(), trust->hosts.end(), host) != trust->hosts.end();
  int& tries = trust->retries[host];
  if (!listed || tries >= max_retries || !issued_for(*trust, certificate, host)) return FALSE;
  ++tries;
  WebKitWebContext* context = webkit_web_view_get_context(view);
  for (const auto& h : trust->hosts)
    if (issued_for(*trust, certificate, h))
      webkit_web_context_allow_tls_certificate_for_host(context, certificate, h.c_str());
  auto* retry = new Retry{{}, failing_uri};
  g_weak_ref_init(&retry->view, view);
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(20 * tries * tries), retry_load, retry,
                     free_retry);
  return TRUE;
}

}  // namespace

// Every certificate of the file is allowed up front for the test hosts: a server certificate
// there passes the first load at once. The first one is the authority for any other that a load
// meets.
void apply_test_certificate(WebKitWebContext* context, const Context& app_context) {
  if (app_context.test_certificate_hosts.empty()) return;
  std::string path(settings::test_trusted_cert);
  GErrorPtr error;
  GList* certs = g_tls_certificate_list_new_from_file(path.c_str(), error.out());
  if (!certs) {
    std::fprintf(stderr, "window shell: the test certificate %s cannot be read: %s\n", path.c_str(),
                 error ? error.message() : "no certificate in it");
    return;
  }
  auto* trust = new Trust{G_TLS_CERTIFICATE(g_object_ref(certs->data)),
                          app_context.test_certificate_hosts,
                          {}};  // lives as long as the process
  for (GList* l = certs; l; l = l->next) {
    for (const auto& host : trust->hosts)
      webkit_web_context_allow_tls_certificate_for_host(context, G_TLS_CERTIFICATE(l->data),
                                                        host.c_str());
  }
  g_list_free_full(certs, g_object_unref);
  g_object_set_data(G_OBJECT(context), "shell-test-trust", trust);
}

void watch_test_certificate(WebKitWebView* view) {
  auto* trust = static_cast<Trust*>(
      g_object_get_data(G_OBJECT(webkit_web_view_get_context(view)), "shell-test-trust"));
  if (trust) g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(on_tls_error), trust);
}

#else

void apply_test_certificate(WebKitWebContext*, const Context&) {}
void watch_test_certificate(WebKitWebView*) {}

#endif

}  // namespace orvak::shell::detail
