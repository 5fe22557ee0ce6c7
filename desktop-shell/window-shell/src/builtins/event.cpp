// The event group: pages listen, stop listening and emit events through these.
#include "builtins/builtin.hpp"
#include "events.hpp"

namespace orvak::shell::detail {

namespace {

// The handler id doubles as the listener's id: a page that passes handler 7 is answered 7, and
// gives that back as eventId to unlisten.
void listen(BuiltinCall& c) {
  auto event = required_string(c.call, "event");
  if (!event) return c.call.reply.err(event.error());
  auto id = required_integer(c.call, "handler");
  if (!id) return c.call.reply.err(id.error());
  if (event->empty()) return c.call.reply.err("an event name cannot be empty");
  // Kept under the calling window, the same record that unlisten removes from.
  add_listener(c.caller, *event, *id);
  c.call.reply.ok(*id);
}

void unlisten(BuiltinCall& c) {
  auto event = required_string(c.call, "event");
  if (!event) return c.call.reply.err(event.error());
  auto id = required_integer(c.call, "eventId");
  if (!id) return c.call.reply.err(id.error());
  remove_listener(c.caller, *event, *id);
  c.call.reply.ok(nullptr);
}

// Turns the outcome of an emit into the reply: null on success, the error text otherwise.
void answer(Call& call, const Result& r) {
  if (r)
    call.reply.ok(nullptr);
  else
    call.reply.err(r.error());
}

void emit(BuiltinCall& c) {
  auto event = required_string(c.call, "event");
  if (!event) return c.call.reply.err(event.error());
  auto payload = required_string(c.call, "payload");
  if (!payload) return c.call.reply.err(payload.error());
  // No target is passed here, which is the one difference from emit_to; both end in emit_event.
  answer(c.call, emit_event(c.core, std::nullopt, *event, std::move(*payload)));
}

// Arguments are checked in the order target, event, payload, and the first that fails is the error
// answered; nothing is emitted then.
void emit_to(BuiltinCall& c) {
  auto target = required_string(c.call, "target");
  if (!target) return c.call.reply.err(target.error());
  auto event = required_string(c.call, "event");
  if (!event) return c.call.reply.err(event.error());
  auto payload = required_string(c.call, "payload");
  if (!payload) return c.call.reply.err(payload.error());
  answer(c.call, emit_event(c.core, std::move(*target), *event, std::move(*payload)));
}

constexpr Builtin table[] = {
    {"plugin:event|emit", emit},
    {"plugin:event|emit_to", emit_to},
    {"plugin:event|listen", listen},
    {"plugin:event|unlisten", unlisten},
};

}  // namespace

// The span views a table of static storage, so it stays valid for the life of the program.
std::span<const Builtin> event_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
