#pragma once

#include <gtest/gtest.h>

#include "orvak/config/acl.hpp"

namespace orvak::config::testing_support {

// The application's access control, built once for the whole test program.
inline const AccessControl& app_acl() {
  static const AccessControl acl = [] {
    auto built = build_access_control();
    if (!built) {
      ADD_FAILURE() << built.error();
      return AccessControl{};
    }
    return std::move(*built);
  }();
  return acl;
}

}  // namespace orvak::config::testing_support
