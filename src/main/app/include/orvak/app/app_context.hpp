// The application context as the window shell takes it.
#pragma once

#include "orvak/config/context.hpp"
#include "orvak/shell/context.hpp"

namespace orvak::app {

shell::Context to_shell_context(config::AppContext context);

// Builds the context on a thread of its own with an 8 MiB stack and waits for it. Ends the
// process when the thread cannot be started (failure status) or the building fails (101).
config::AppContext generate_context_on_thread(config::EmbeddedAssets assets);

}  // namespace orvak::app
