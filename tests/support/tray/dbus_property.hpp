// The host's side of a tray test: one property of an object on the bus, read as a desktop's tray
// reads it.
#pragma once

#include <gio/gio.h>

#include <string>

namespace orvak::test {

// The property's value (the caller unrefs it), or nullptr when the call failed.
inline GVariant* dbus_property(GDBusConnection* bus, const std::string& name,
                               const std::string& path, const char* iface, const char* prop) {
  GVariant* r = g_dbus_connection_call_sync(
      bus, name.c_str(), path.c_str(), "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", iface, prop), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
  if (!r) return nullptr;
  GVariant* v = nullptr;
  g_variant_get(r, "(v)", &v);
  g_variant_unref(r);
  return v;
}

}  // namespace orvak::test
