// The bodies of the two command-line modes; each answers its exit code.
#pragma once

#include <cstdio>

namespace orvak::signin {

int run_state_mode(std::FILE* out);
int run_signout_mode(std::FILE* out, std::FILE* err);

}  // namespace orvak::signin
