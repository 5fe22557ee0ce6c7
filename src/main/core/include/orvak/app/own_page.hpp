// The own-page check: only the dictionary panel in the main window counts as the application's
// own page, judged by the address its webview shows at the moment of the call and by the
// address of the page that made the call.
#pragma once

#include <optional>
#include <string_view>

namespace orvak::app {

inline constexpr std::string_view main_window_label = "main";

// True when `window_label` is "main" and both `current_address` (nothing when the webview could
// not give one) and `caller_address` (the calling page's own address, the one the
// access-control list judged) are https addresses on the host of `panel_start_address`. Port,
// credentials, path, query and fragment are not compared.
//
// The caller's address is needed beside the webview's: while a navigation is under way the
// webview already shows where it goes (a redirect's target too), yet the old page still runs.
bool is_own_page(std::string_view window_label, std::optional<std::string_view> current_address,
                 std::string_view caller_address, std::string_view panel_start_address);

}  // namespace orvak::app
