#include "update/os_error.hpp"

#include <cstring>

namespace orvak::app {

std::string update_os_error_text(int errnum) {
  // strerrordesc_np is thread-safe and, unlike strerror, never hands back a shared buffer.
  const char* description = strerrordesc_np(errnum);
  const std::string number = std::to_string(errnum);
  std::string text = description ? description : "Unknown error " + number;
  return text + " (os error " + number + ")";
}

}  // namespace orvak::app
