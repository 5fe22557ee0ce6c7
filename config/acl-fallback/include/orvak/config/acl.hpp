// Stand-in for the access-control list until the full table lands: the application's own 20
// commands, each with the four grants of the capability.
#pragma once

#include <expected>
#include <string>

#include "orvak/shell/acl.hpp"

namespace orvak::config {

struct AccessControl {
  shell::ResolvedCommandTable table;
  bool has_app_manifest = false;
};

std::expected<AccessControl, std::string> build_access_control();

}  // namespace orvak::config
