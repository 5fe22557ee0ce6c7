// The application's one command handler and its name table.
#pragma once

#include <span>
#include <string_view>

#include "orvak/app/command_table.hpp"
#include "orvak/shell/app.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::app {

// A command body takes the call over and answers it through call.reply exactly once. It reads
// its own arguments (call_arguments.hpp) and never throws.
using CommandBody = void (*)(shell::App& app, shell::Call call);

struct CommandRow {
  std::string_view name;
  Route route;
  CommandBody body;
};

// The rows of the commands whose bodies exist, in command_table.cpp.
std::span<const CommandRow> command_table();

// Takes every call that passed the access-control check. Answers false, and leaves the call
// alone, for a name outside the table; the shell then answers "Command {name} not found".
bool invoke_handler(shell::App& app, shell::Call& call);

}  // namespace orvak::app
