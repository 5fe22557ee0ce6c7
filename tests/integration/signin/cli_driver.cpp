// Stands in for the program entry: hands every argument to the command-line sign-in modes and
// ends with their exit code, or with 3 where the window start-up would follow.
#include <cstdio>
#include <string>
#include <vector>

#include "orvak/signin/cli_modes.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (const auto code = orvak::signin::run_signin_cli_mode(args)) return *code;
  std::puts("no sign-in mode");
  return 3;
}
