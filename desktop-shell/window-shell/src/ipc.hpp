// The page-to-native call path: the message handler in the relay's private world, the
// access-control check, and the hand-over of each call to a built-in or the command handler.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace orvak::shell::detail {

struct AppCore;
struct WindowRecord;

// Registers the handler and injects the relay, the global scripts and `init_scripts` into the
// top frame of every page of `ucm`, in that order.
void install_ipc(WebKitUserContentManager* ucm, const std::shared_ptr<WindowRecord>& record,
                 const std::vector<std::string>& global_scripts,
                 const std::vector<std::string>& init_scripts);

}  // namespace orvak::shell::detail
