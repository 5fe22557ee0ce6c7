// A second process for the device-lock tests.
//   lock_helper hold <dir> <ms>            take the lock, say "held", keep it <ms>, release
//   lock_helper hold-and-die <dir>         take the lock, say "held", end without releasing
//   lock_helper hold-until-told <dir>      take the lock, say "held", release at a line of input
//   lock_helper count <dir> <file> <n>     n times: under the lock, add 1 to the number in <file>
//   lock_helper race <dir> <marker>        per "go" line: one try at the lock (one poll long);
//                                          taken: create <marker> exclusively, say "in" (or
//                                          "in overlap" when it was there), keep the lock until
//                                          the next line, remove the marker, release, say "out";
//                                          not taken: say "busy"
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "orvak/signin/lock.hpp"

using namespace orvak::signin;

namespace {

void say(const char* line) {
  std::puts(line);
  std::fflush(stdout);
}

int race(const std::filesystem::path& dir, const std::filesystem::path& marker) {
  std::string line;
  while (std::getline(std::cin, line)) {
    auto lock = acquire_device_lock(dir, lock_poll_interval);
    if (!lock) {
      say("busy");
      continue;
    }
    const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool overlap = fd < 0 && errno == EEXIST;
    if (fd >= 0) ::close(fd);
    say(overlap ? "in overlap" : "in");
    if (!std::getline(std::cin, line)) return 0;
    if (!overlap) std::filesystem::remove(marker);
    release_device_lock(*lock);
    say("out");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string mode = argv[1];
  const std::filesystem::path dir = argv[2];
  if (mode == "hold" || mode == "hold-and-die" || mode == "hold-until-told") {
    auto lock = acquire_device_lock(dir, std::chrono::seconds(10));
    if (!lock) return 1;
    say("held");
    if (mode == "hold-and-die") _exit(0);
    if (mode == "hold-until-told") {
      std::string line;
      std::getline(std::cin, line);
      return 0;
    }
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
  if (mode == "race" && argc == 4) return race(dir, argv[3]);
  return 64;
}
