/*
 * Puts together a sign-in context from the vault ids, the default lock wait, a directory and a new
 * HTTP client; the overloads differ in whether the caller supplies the directory and service
 * address.
 */
#include "orvak/signin/context.hpp"

#include "orvak/signin/directory.hpp"

namespace orvak::signin {

SigninContext make_signin_context(std::filesystem::path dir) {
  return SigninContext{vault_ids(), std::move(dir), default_lock_wait, build_signin_http_client()};
}

SigninContext make_signin_context() {
  return make_signin_context(signin_dir());
}

SigninContext make_signin_context(std::filesystem::path dir, std::string service_base) {
  return SigninContext{vault_ids(), std::move(dir), default_lock_wait,
                       build_signin_http_client(std::move(service_base))};
}

}  // namespace orvak::signin
