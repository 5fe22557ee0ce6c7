// Who is calling, from the address that the calling frame reported. Pure logic.
#pragma once

#include <string_view>

#include "orvak/shell/acl.hpp"

namespace orvak::shell::detail {

// orvak://localhost/... (the shell's own assets) is local; http and https are remote with that
// address; everything else (about:, data:, file:, another host of the asset scheme) is unknown
// and matches no grant.
CallerContext caller_context(std::string_view url_text);

}  // namespace orvak::shell::detail
