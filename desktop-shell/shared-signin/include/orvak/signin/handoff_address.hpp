// The sign-in service's hand-off address: the page that takes over a session from a ticket
// and then continues at a path of the panel.
#pragma once

#include <string>
#include <string_view>

namespace orvak::signin {

// Every byte but A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
std::string percent_encode_component(std::string_view text);

// The path, query and fragment of an address, starting with exactly one "/"; the scheme and
// host of an absolute address never reach it.
std::string sanitize_return_path(std::string_view address);

// <base>/api/sso/session?ticket=<ticket>&next=<return path>, both percent-encoded.
std::string web_session_url(std::string_view base_address, std::string_view ticket,
                            std::string_view return_path);
// The same with the built-in service base address.
std::string web_session_url(std::string_view ticket, std::string_view return_path);

}  // namespace orvak::signin
