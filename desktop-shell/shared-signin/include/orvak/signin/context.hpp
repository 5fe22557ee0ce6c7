// What every sign-in operation starts from. Built whole by the operation that needs it and
// dropped when it ends; never kept, never shared between threads.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "orvak/signin/net.hpp"
#include "orvak/signin/vault.hpp"

namespace orvak::signin {

inline constexpr std::chrono::nanoseconds default_lock_wait = std::chrono::seconds(3);

struct SigninContext {
  VaultIds vault;
  std::filesystem::path dir;
  std::chrono::nanoseconds lock_wait = default_lock_wait;
  HttpClient http;
};

// The context for `dir` with the built-in names and service; cannot fail (the HTTP client
// falls back to its plain defaults).
SigninContext make_signin_context(std::filesystem::path dir);
// The same with the directory from signin_dir().
SigninContext make_signin_context();
// With another sign-in service base address, for tests against a local server.
SigninContext make_signin_context(std::filesystem::path dir, std::string service_base);

}  // namespace orvak::signin
