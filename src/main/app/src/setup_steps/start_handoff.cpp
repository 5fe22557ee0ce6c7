#include "orvak/app/setup_steps.hpp"
#include "orvak/signin/handoff.hpp"

namespace orvak::app {

std::optional<std::string> run_start_handoff(shell::App&, std::string_view start_address) {
  return signin::start_handoff(start_address);
}

}  // namespace orvak::app
