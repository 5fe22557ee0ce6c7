// Window, webview and monitor geometry as the built-in queries answer it: physical pixels
// (logical pixels times the scale factor), positions {x, y} and sizes {width, height}.
#pragma once

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>

namespace orvak::shell::detail {

nlohmann::json physical_position(int x, int y, int scale);
nlohmann::json physical_size(int width, int height, int scale);
// {name, position, size, scaleFactor, workArea: {position, size}}.
nlohmann::json monitor_json(GdkMonitor* monitor);

}  // namespace orvak::shell::detail
