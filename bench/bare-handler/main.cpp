// orvak-bare-handler [--sequential N] [--window-total N] [--burst N] [--mib N]
//
// The reference the command-call and update benchmarks compare against: a page calling one plain
// script message handler with reply (window.webkit.messageHandlers.x.postMessage), in the page's
// own world, with no relay script and no shell around it. It measures, on the page's clock:
//   - N sequential round trips of a trivial echo (default 5000);
//   - round trips with 64 in flight (default 50,000 in all) and 10,000 in flight at once;
//   - moving N MiB (default 64) of base64 text in 1 MiB chunks, each chunk read out of the
//     message as a C string and its length answered.
// It prints one human line per figure and a last line "json: {...}" with all of them.
// Needs a display: tests/support/e2e/in-sandbox build/.../orvak-bare-handler
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "orvak/embedded/bench_measure_js.hpp"

namespace {

struct Settings {
  long sequential = 5000;
  long window_total = 50000;
  long burst = 10000;
  long mib = 64;
};

int exit_code = 1;

// Runs the measurements in order and posts {done: results} to the handler at the end.
std::string page(const Settings& s) {
  std::string runner = R"(
(async () => {
  const call = (m) => window.webkit.messageHandlers.x.postMessage(m);
  const send = (text) => window.webkit.messageHandlers.x.postMessage({ chunk: text });
  const b = window.orvakBench;
  const results = {};
  try {
    await b.sequential(call, 200);  // warm-up
    results.sequential = await b.sequential(call, SEQUENTIAL);
    results.in_flight_64 = await b.inFlight(call, 64, WINDOW_TOTAL);
    results.in_flight_burst = await b.inFlight(call, BURST, BURST);
    results.chunks = await b.chunks(send, MIB);
  } catch (e) {
    results.error = String(e);
  }
  call({ done: results });
})();
)";
  auto put = [&](const std::string& name, long value) {
    runner.replace(runner.find(name), name.size(), std::to_string(value));
  };
  put("SEQUENTIAL", s.sequential);
  put("WINDOW_TOTAL", s.window_total);
  put("BURST", s.burst);
  put("BURST", s.burst);
  put("MIB", s.mib);
  return "<!doctype html><html><head><meta charset=\"utf-8\"><script>" +
         std::string(orvak::embedded::bench_measure_js) + "</script></head><body><script>" +
         runner + "</script></body></html>";
}

double number_at(JSCValue* object, const char* a, const char* b) {
  JSCValue* inner = jsc_value_object_get_property(object, a);
  JSCValue* value = jsc_value_object_get_property(inner, b);
  double out = jsc_value_is_number(value) ? jsc_value_to_double(value) : 0;
  g_object_unref(value);
  g_object_unref(inner);
  return out;
}

void report(JSCValue* results) {
  char* json = jsc_value_to_json(results, 0);
  JSCValue* error = jsc_value_object_get_property(results, "error");
  if (!jsc_value_is_undefined(error)) {
    char* text = jsc_value_to_string(error);
    g_printerr("orvak-bare-handler: the page failed: %s\n", text);
    g_free(text);
  } else {
    g_print("bare handler, sequential:        %10.0f round trips/s\n",
            number_at(results, "sequential", "per_second"));
    g_print("bare handler, 64 in flight:      %10.0f round trips/s\n",
            number_at(results, "in_flight_64", "per_second"));
    g_print("bare handler, %5.0f in flight:   %10.0f round trips/s\n",
            number_at(results, "in_flight_burst", "in_flight"),
            number_at(results, "in_flight_burst", "per_second"));
    g_print("bare handler, base64 in 1 MiB chunks: %7.1f MiB/s of package bytes\n",
            number_at(results, "chunks", "mib_per_second"));
    exit_code = 0;
  }
  g_print("json: %s\n", json);
  g_object_unref(error);
  g_free(json);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer) {
  JSCContext* context = jsc_value_get_context(value);
  if (jsc_value_is_object(value) && jsc_value_object_has_property(value, "chunk")) {
    JSCValue* chunk = jsc_value_object_get_property(value, "chunk");
    char* text = jsc_value_to_string(chunk);
    JSCValue* length = jsc_value_new_number(context, static_cast<double>(std::strlen(text)));
    webkit_script_message_reply_return_value(reply, length);
    g_object_unref(length);
    g_free(text);
    g_object_unref(chunk);
    return TRUE;
  }
  if (jsc_value_is_object(value) && jsc_value_object_has_property(value, "done")) {
    JSCValue* results = jsc_value_object_get_property(value, "done");
    report(results);
    g_object_unref(results);
    webkit_script_message_reply_return_value(reply, value);
    gtk_main_quit();
    return TRUE;
  }
  webkit_script_message_reply_return_value(reply, value);  // the trivial echo
  return TRUE;
}

bool read_number(const char* option, int& i, int argc, char** argv, long& out) {
  if (std::strcmp(argv[i], option) != 0 || i + 1 >= argc) return false;
  out = std::strtol(argv[++i], nullptr, 10);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  gtk_init(&argc, &argv);
  Settings s;
  for (int i = 1; i < argc; ++i) {
    if (!read_number("--sequential", i, argc, argv, s.sequential) &&
        !read_number("--window-total", i, argc, argv, s.window_total) &&
        !read_number("--burst", i, argc, argv, s.burst) &&
        !read_number("--mib", i, argc, argv, s.mib)) {
      g_printerr(
          "usage: orvak-bare-handler [--sequential N] [--window-total N] [--burst N] [--mib N]\n");
      return 2;
    }
  }

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  g_signal_connect(ucm, "script-message-with-reply-received::x", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "x", nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(ucm);
  g_object_unref(ucm);  // the view holds it now
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page(s).c_str(), "https://bench.invalid/");
  gtk_widget_show_all(window);
  gtk_main();
  return exit_code;
}
