#include "cli_mode_bodies.hpp"
#include "orvak/signin/context.hpp"
#include "orvak/signin/vault.hpp"

namespace orvak::signin {

int run_state_mode(std::FILE* out) {
  const SigninContext context = make_signin_context();
  // Read without the lock; a store that cannot be used counts as signed out.
  const auto record = load_shared_record(context.vault);
  const bool signed_in = record && record->has_value();
  std::fputs(signed_in ? "shared sign-in: signed in\n" : "shared sign-in: signed out\n", out);
  return 0;
}

}  // namespace orvak::signin
