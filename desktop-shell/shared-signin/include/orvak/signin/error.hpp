// The failure codes of sign-in operations, as log lines, pages and the command line see them.
#pragma once

#include <string_view>

#include "orvak/signin/net.hpp"

namespace orvak::signin {

// `Busy`, `Refused` and `NoVault`, and the fixed texts of `Other`.
enum class SigninError {
  busy,         // "busy": the device lock was not taken within the wait, or taking it failed
  refused,      // "refused": the service answered 401 or 403
  no_vault,     // "no-vault": the secret-store entry failed, or the grant made no valid record
  unavailable,  // "unavailable" (Other)
  bad_reply,    // "bad-reply" (Other)
  bad_token,    // "bad-token" (Other): a blank access token
  bad_ticket,   // "bad-ticket" (Other): a blank ticket
};

std::string_view signin_error_text(SigninError error);

// refused -> Refused, unavailable -> "unavailable", bad reply -> "bad-reply".
SigninError signin_error_from(NetError error);

}  // namespace orvak::signin
