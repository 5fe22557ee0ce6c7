#include "orvak/app/setup_steps.hpp"

namespace orvak::app {

std::optional<std::string> run_start_handoff(shell::App&, std::string_view) {
  // The shared sign-in's start_handoff(start_address) answers here once it is connected.
  return std::nullopt;
}

}  // namespace orvak::app
