/*
 * Turns sign-in errors into their fixed texts and network failures into sign-in errors. Both
 * mappings end in unavailable for a value they do not know.
 */
#include "orvak/signin/error.hpp"

#include <array>
#include <utility>

namespace orvak::signin {
namespace {

constexpr std::array<std::pair<SigninError, std::string_view>, 7> texts = {{
    {SigninError::busy, "busy"},
    {SigninError::refused, "refused"},
    {SigninError::no_vault, "no-vault"},
    {SigninError::unavailable, "unavailable"},
    {SigninError::bad_reply, "bad-reply"},
    {SigninError::bad_token, "bad-token"},
    {SigninError::bad_ticket, "bad-ticket"},
}};

}  // namespace

std::string_view signin_error_text(SigninError error) {
  for (const auto& [code, text] : texts) {
    if (code == error) return text;
  }
  return "unavailable";
}

// With no default label, a compiler that warns about unhandled enumerators can point here when
// NetError grows; the return below the switch covers values outside the enumeration.
SigninError signin_error_from(NetError error) {
  switch (error) {
    case NetError::refused:
      return SigninError::refused;
    case NetError::unavailable:
      return SigninError::unavailable;
    case NetError::bad_reply:
      return SigninError::bad_reply;
  }
  return SigninError::unavailable;
}

}  // namespace orvak::signin
