// The address check of orvak_open_window and orvak_open_app_window: only an https address on the
// host of the panel start address is opened, and then in its normalised form.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvak::app::panel_windows {

enum class AddressRefusal { no_panel_address, bad_address, foreign_host };

// The parser's serialisation of `address` when it is accepted.
std::expected<std::string, AddressRefusal> check_panel_address(std::string_view panel_start,
                                                               std::string_view address);

// The two commands word their refusals differently.
std::string_view open_window_refusal(AddressRefusal refusal);
std::string_view open_app_window_refusal(AddressRefusal refusal);

}  // namespace orvak::app::panel_windows
