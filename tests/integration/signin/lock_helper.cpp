// A second process for the device-lock tests.
//   lock_helper hold <dir> <ms>            take the lock, say "held", keep it <ms>, release
//   lock_helper hold-and-die <dir>         take the lock, say "held", end without releasing
//   lock_helper count <dir> <file> <n>     n times: under the lock, add 1 to the number in <file>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "orvak/signin/lock.hpp"

using namespace orvak::signin;

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string mode = argv[1];
  const std::filesystem::path dir = argv[2];
  if (mode == "hold" || mode == "hold-and-die") {
    auto lock = acquire_device_lock(dir, std::chrono::seconds(10));
    if (!lock) return 1;
    std::puts("held");
    std::fflush(stdout);
    if (mode == "hold-and-die") _exit(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(argc > 3 ? std::stoi(argv[3]) : 0));
    return 0;
  }
  if (mode == "count" && argc == 5) {
    const std::filesystem::path file = argv[3];
    const int rounds = std::stoi(argv[4]);
    for (int i = 0; i < rounds; ++i) {
      auto lock = acquire_device_lock(dir, std::chrono::seconds(60));
      if (!lock) return 1;
      long value = 0;
      std::ifstream(file) >> value;
      std::ofstream(file, std::ios::trunc) << value + 1;
    }
    return 0;
  }
  return 64;
}
