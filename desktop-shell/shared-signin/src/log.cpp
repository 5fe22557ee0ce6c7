#include "orvak/signin/log.hpp"

#include <unistd.h>

namespace orvak::signin {

std::string signin_log_line(std::string_view message) {
  std::string line;
  line.reserve(signin_log_prefix.size() + message.size() + 1);
  line.append(signin_log_prefix).append(message).push_back('\n');
  return line;
}

void signin_log(std::string_view message) {
  const std::string line = signin_log_line(message);
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace orvak::signin
