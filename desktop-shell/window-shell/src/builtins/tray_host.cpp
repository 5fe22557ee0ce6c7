/*
 * Asks the StatusNotifier watcher, with one property read, whether a host is registered. A missing
 * bus, a failed call, a value of another type and a plain false all give an error that begins with
 * the same text.
 */
#include "builtins/tray_host.hpp"

#include <gio/gio.h>

#include "gobject.hpp"

namespace orvak::shell::detail {

namespace {

constexpr int call_timeout_ms = 2000;
const std::string no_host =
    "this desktop shows no tray icons: no StatusNotifier host is running on the session bus";

}  // namespace

std::expected<void, std::string> status_notifier_host_present() {
  GErrorPtr error;
  auto bus =
      GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  if (!bus) return std::unexpected(no_host + " (no session bus: " + error.message() + ")");
  // Without auto-start the question itself cannot launch a watcher, which would change the answer.
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
      "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, call_timeout_ms, nullptr,
      error.out());
  if (!reply) return std::unexpected(no_host);
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // The type is tested first, since a variant may hold anything and g_variant_get_boolean accepts
  // only a boolean.
  const bool registered =
      g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(reply);
  if (!registered) return std::unexpected(no_host);
  return {};
}

}  // namespace orvak::shell::detail
