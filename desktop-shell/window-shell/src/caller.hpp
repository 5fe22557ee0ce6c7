// Who is calling, from the address that the calling frame reported. Pure logic.
#pragma once

#include <string>
#include <string_view>

#include "orvak/shell/acl.hpp"

namespace orvak::shell::detail {

// orvak://localhost/... (the shell's own assets) is local; http and https are remote with that
// address; everything else (about:, data:, file:, another host of the asset scheme) is unknown
// and matches no grant.
CallerContext caller_context(std::string_view url_text);

// A document calls with the same address text every time: it is parsed once, until the text
// changes. One per window, on the main thread.
class CallerCache {
 public:
  const CallerContext& context_of(std::string_view url_text);

 private:
  std::string text_;
  CallerContext caller_;
  bool filled_ = false;
};

}  // namespace orvak::shell::detail
