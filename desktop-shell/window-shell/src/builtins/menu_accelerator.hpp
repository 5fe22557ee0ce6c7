// A menu item's accelerator as pages write it, "Ctrl+Shift+Q", "CmdOrCtrl+S", "Alt+F4", turned
// into GTK's accelerator text ("<Control><Shift>q"). Pure logic.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvak::shell::detail {

// Modifiers (any order, any case): Ctrl, Control, CmdOrCtrl, CommandOrControl, Cmd, Command,
// Super, Meta, Alt, Option, Shift; then one key: a letter, a digit, F1 to F24 or a named key
// (Enter, Escape, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown, Up, Down,
// Left, Right, Plus, Minus, Comma, Period, and the like).
std::expected<std::string, std::string> gtk_accelerator_text(std::string_view accelerator);

}  // namespace orvak::shell::detail
