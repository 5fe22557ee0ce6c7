// The shell's built-in commands, keyed "plugin:<group>|<name>". Each group keeps its table in a
// file of its own (event.cpp, ...); registry.cpp lists the groups. A built-in runs on the main
// thread, after the access-control check, and answers through call.reply.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app_core.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::shell::detail {

struct BuiltinCall {
  AppCore& core;
  WindowRecord& caller;  // the calling window; alive while the built-in runs
  Call& call;
};

struct Builtin {
  std::string_view key;
  void (*run)(BuiltinCall& call);
};

// One function per group, each defined in its group's file.
std::span<const Builtin> app_builtins();
std::span<const Builtin> event_builtins();
std::span<const Builtin> image_builtins();
std::span<const Builtin> menu_builtins();
std::span<const Builtin> path_builtins();
std::span<const Builtin> resources_builtins();
std::span<const Builtin> tray_builtins();
std::span<const Builtin> webview_builtins();
std::span<const Builtin> window_builtins();

// The built-in for `key`, or null when the shell does not provide it.
const Builtin* find_builtin(std::string_view key);

// What a granted built-in that the shell does not provide answers.
std::string not_provided_error(std::string_view key);

// Argument helpers with the shell's texts: "invalid args `{key}` for command `{name}`: {why}".
std::expected<std::string, std::string> required_string(const Call& call, std::string_view key);
std::expected<std::int64_t, std::string> required_integer(const Call& call, std::string_view key);

}  // namespace orvak::shell::detail
