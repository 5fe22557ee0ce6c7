// orvak-e2e-recorder: the body of every stand-in program a test puts on PATH (xdg-open, spd-say,
// which, ...). The driver writes a two-line shell wrapper per stand-in that execs
//   orvak-e2e-recorder <calls.jsonl> <exit code> <stdout file or ""> <delay ms> -- <args...>
// Each call appends {"argv": [...], "time_ms": ..., "pid": ...} to calls.jsonl, with every argument
// exactly as received (a leading "-" included), then prints the stdout file and exits with the
// code.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 6 || std::string(argv[5]) != "--") {
    std::cerr << "orvak-e2e-recorder: calls.jsonl exit-code stdout-file delay-ms -- args...\n";
    return 125;
  }
  nlohmann::json args = nlohmann::json::array();
  for (int i = 6; i < argc; ++i) args.push_back(argv[i]);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  nlohmann::json call = {{"argv", args},
                         {"time_ms", std::chrono::duration<double, std::milli>(now).count()},
                         {"pid", static_cast<long>(getpid())}};
  std::string line = call.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // One write on an O_APPEND descriptor: calls from several processes never interleave.
  int fd = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::perror("orvak-e2e-recorder");
    return 125;
  }
  close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::stoll(argv[4])));
  if (std::string out = argv[3]; !out.empty()) {
    std::ifstream in(out, std::ios::binary);
    std::cout << in.rdbuf();
  }
  return std::stoi(argv[2]);
}
