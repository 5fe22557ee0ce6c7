// The resources group: a page lets go of an image, menu, menu item or tray icon it made. What
// still uses the resource (a menu holding the item, a window showing the menu) keeps it.
#include "builtins/arguments.hpp"
#include "builtins/builtin.hpp"
#include "builtins/builtin_state.hpp"

namespace orvak::shell::detail {
namespace {

// {rid}
void close(BuiltinCall& c) {
  auto rid = required_rid(c.call);
  if (!rid) return c.call.reply.err(rid.error());
  auto closed = builtins_of(c.caller).resources.close(*rid);
  if (!closed) return c.call.reply.err(closed.error());
  c.call.reply.ok(nullptr);
}

constexpr Builtin table[] = {
    {"plugin:resources|close", close},
};

}  // namespace

std::span<const Builtin> resources_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
