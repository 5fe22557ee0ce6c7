/*
 * Turns GDK's logical coordinates into JSON in physical pixels, with monitor_json building its
 * rectangles from the two smaller helpers.
 */
#include "builtins/geometry.hpp"

namespace orvak::shell::detail {

// At scale 2, a logical position of 100, 50 becomes 200, 100.
nlohmann::json physical_position(int x, int y, int scale) {
  return {{"x", x * scale}, {"y", y * scale}};
}

nlohmann::json physical_size(int width, int height, int scale) {
  return {{"width", width * scale}, {"height", height * scale}};
}

nlohmann::json monitor_json(GdkMonitor* monitor) {
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry{};
  GdkRectangle work{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  // GDK may not know the model; name is then null. Both branches below are JSON values so that the
  // conditional has one type.
  const char* model = gdk_monitor_get_model(monitor);
  return {
      {"name", model ? nlohmann::json(model) : nlohmann::json(nullptr)},
      {"position", physical_position(geometry.x, geometry.y, scale)},
      {"size", physical_size(geometry.width, geometry.height, scale)},
      {"scaleFactor", static_cast<double>(scale)},
      {"workArea",
       {{"position", physical_position(work.x, work.y, scale)},
        {"size", physical_size(work.width, work.height, scale)}}},
  };
}

}  // namespace orvak::shell::detail
