#include "orvak/app/startup.hpp"

#include <cstdlib>

namespace orvak::app {

void apply_webkit_defaults() {
  // setenv without overwrite leaves a variable that is present, even empty, as it is.
  ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

}  // namespace orvak::app
