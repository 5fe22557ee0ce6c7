#include <system_error>

#include "orvak/app/setup_steps.hpp"
#include "orvak/signin/handoff.hpp"
#include "orvak/signin/switch.hpp"

namespace orvak::app {

StartHandoff StartHandoff::begin(std::string start_address) {
  StartHandoff handoff;
  // Switched off, it only writes its log line: that waits for the hook, as it always has.
  if (!signin::shared_signin_enabled()) return handoff;
  try {
    handoff.pending_ = std::async(std::launch::async, [start = std::move(start_address)] {
      return signin::start_handoff(start);
    });
  } catch (const std::system_error&) {
    // No thread to be had: the hook runs it itself.
  }
  return handoff;
}

std::optional<std::string> StartHandoff::address(std::string_view start_address) {
  if (pending_.valid()) return pending_.get();
  return signin::start_handoff(start_address);
}

void StartHandoff::settle() {
  if (pending_.valid()) pending_.wait();
}

}  // namespace orvak::app
