// What the entry decides before the window shell starts.
#pragma once

namespace orvak::app {

// Sets WEBKIT_DISABLE_DMABUF_RENDERER and WEBKIT_DISABLE_COMPOSITING_MODE to "1", each only when
// it is absent from the environment; a present value, an empty one included, is kept.
void apply_webkit_defaults();

}  // namespace orvak::app
