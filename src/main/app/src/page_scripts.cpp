#include "orvak/app/page_scripts.hpp"

#include <string>

#ifdef ORVAK_HAS_PAGE_SCRIPTS
#include "orvak/embedded/desktop_bridge_js.hpp"
#include "orvak/embedded/scope_guard_js.hpp"
#endif

namespace orvak::app {

std::string_view bridge_and_guard() {
#ifdef ORVAK_HAS_PAGE_SCRIPTS
  static const std::string text =
      std::string(embedded::desktop_bridge_js) + std::string(embedded::scope_guard_js);
  return text;
#else
  return {};
#endif
}

}  // namespace orvak::app
