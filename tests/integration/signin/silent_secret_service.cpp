// A Secret Service that never answers, as a hung store behaves: it owns org.freedesktop.secrets
// on the session bus and drops every call it gets without a reply. Says "owned" once the name
// is its own, then runs until it is killed.
#include <gio/gio.h>

#include <cstdio>

namespace {

GDBusMessage* drop_calls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
  if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
    g_object_unref(message);
    return nullptr;
  }
  return message;
}

void on_acquired(GDBusConnection*, const gchar*, gpointer) {
  std::puts("owned");
  std::fflush(stdout);
}

void on_lost(GDBusConnection*, const gchar*, gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

}  // namespace

int main() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  g_dbus_connection_add_filter(bus, drop_calls, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name_on_connection(bus, "org.freedesktop.secrets", G_BUS_NAME_OWNER_FLAGS_NONE,
                               on_acquired, on_lost, loop, nullptr);
  g_main_loop_run(loop);
  return 1;  // the name was lost
}
