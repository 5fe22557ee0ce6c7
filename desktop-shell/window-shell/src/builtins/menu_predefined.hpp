// The predefined menu items: what each is called when the page names none, and what it does.
// Main thread only.
#pragma once

#include <string_view>

#include "builtins/menu_node.hpp"

namespace orvak::shell::detail {

struct AppCore;

std::string_view predefined_text(Predefined item);

// Carries out `item` on `window` (the window the menu is shown in), or on the application.
void run_predefined(Predefined item, AppCore& core, WindowRecord* window);

}  // namespace orvak::shell::detail
