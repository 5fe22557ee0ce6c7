// The app group: what the application is, from the shell's context. The shell knows no
// application of its own; name, version and identifier are the context's.
#include <cstdlib>

#include "builtins/builtin.hpp"
#include "builtins/shell_version.hpp"

namespace orvak::shell::detail {
namespace {

void name(BuiltinCall& c) {
  c.call.reply.ok(c.core.context.info.name);
}
void version(BuiltinCall& c) {
  c.call.reply.ok(c.core.context.info.version);
}
void identifier(BuiltinCall& c) {
  c.call.reply.ok(c.core.context.info.identifier);
}
void shell_version(BuiltinCall& c) {
  c.call.reply.ok(std::string(window_shell_version));
}
void supports_multiple_windows(BuiltinCall& c) {
  c.call.reply.ok(true);
}

// The kind of package the program was built for, as the application set it when it was built;
// without one, an AppImage's runtime says so in the environment; a plain build answers null.
void bundle_type(BuiltinCall& c) {
  if (c.core.context.package_kind) return c.call.reply.ok(*c.core.context.package_kind);
  const char* appimage = std::getenv("APPIMAGE");
  if (appimage && *appimage) return c.call.reply.ok("appimage");
  c.call.reply.ok(nullptr);
}

// This shell raises no application-level events on the desktop, so a listener is checked and
// taken, and never called.
void register_listener(BuiltinCall& c) {
  auto event = required_string(c.call, "event");
  if (!event) return c.call.reply.err(event.error());
  auto handler = required_integer(c.call, "handler");
  if (!handler) return c.call.reply.err(handler.error());
  c.call.reply.ok(nullptr);
}

void remove_listener(BuiltinCall& c) {
  auto event = required_string(c.call, "event");
  if (!event) return c.call.reply.err(event.error());
  auto id = required_integer(c.call, "id");
  if (!id) return c.call.reply.err(id.error());
  c.call.reply.ok(nullptr);
}

constexpr Builtin table[] = {
    {"plugin:app|bundle_type", bundle_type},
    {"plugin:app|identifier", identifier},
    {"plugin:app|name", name},
    {"plugin:app|register_listener", register_listener},
    {"plugin:app|remove_listener", remove_listener},
    {"plugin:app|shell_version", shell_version},
    {"plugin:app|supports_multiple_windows", supports_multiple_windows},
    {"plugin:app|version", version},
};

}  // namespace

std::span<const Builtin> app_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
