#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "gobject.hpp"
#include "orvak/shell/context.hpp"

namespace orvak::shell::detail {

// A pixbuf holding a copy of `image`; empty when the image's sizes and pixels disagree.
GObjectPtr<GdkPixbuf> pixbuf_from_rgba(const RgbaImage& image);

}  // namespace orvak::shell::detail
