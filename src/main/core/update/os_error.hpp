// The system's description of an error as the update commands answer it.
#pragma once

#include <string>

namespace orvak::app {

// "<description> (os error N)".
std::string update_os_error_text(int errnum);

}  // namespace orvak::app
