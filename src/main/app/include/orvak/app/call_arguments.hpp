// The argument readers over a shell call.
#pragma once

#include <expected>
#include <string>

#include "orvak/app/arguments.hpp"
#include "orvak/shell/command.hpp"

namespace orvak::app {

// Reads the call's JSON arguments; every reader fails when the call carried a bytes payload.
// The reader refers to the call, which must outlive it.
inline ArgumentReader arguments_of(const shell::Call& call) {
  return ArgumentReader(call.name, std::get_if<nlohmann::json>(&call.args));
}

// The webview window that holds the calling page. Every webview of this shell is part of a
// window, so the reader does not fail; a window closed meanwhile fails its requests instead.
inline std::expected<shell::Window, std::string> calling_window(const shell::Call& call) {
  return call.window;
}

}  // namespace orvak::app
