#include "orvak/embedded/shell_page_api_script.hpp"
#include "orvak/shell/context.hpp"

namespace orvak::shell {

std::string_view page_api_script() {
  return orvak::embedded::shell_page_api_script;
}

}  // namespace orvak::shell
