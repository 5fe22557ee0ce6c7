// Whether this desktop shows tray icons of the StatusNotifierItem kind: a watcher on the session
// bus with a host registered with it. Main thread only (a short blocking D-Bus call).
#pragma once

#include <expected>
#include <string>

namespace orvak::shell::detail {

std::expected<void, std::string> status_notifier_host_present();

}  // namespace orvak::shell::detail
