/*
 * Loads the tray icon library at run time and hands out one shared table of its functions. The
 * first caller triggers the load; later callers get the same table or the same error text.
 */
#include "builtins/indicator_library.hpp"

#include <dlfcn.h>

#include <mutex>

namespace orvak::shell::detail {

namespace {

template <typename Function>
bool find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(::dlsym(library, name));
  return out != nullptr;
}

std::expected<IndicatorLibrary, std::string> open_library() {
  const std::string refused = std::string("tray icons need ") + ORVAK_INDICATOR_LIBRARY + ": ";
  // Never closed: the indicators it made live as long as the process may.
  void* library = ::dlopen(ORVAK_INDICATOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::unexpected(refused + ::dlerror());
  IndicatorLibrary api{};
  // The chain stops at the first missing symbol, so the dlerror text below names that one. A
  // partly filled table is not handed out.
  const bool found = find(library, "app_indicator_new_with_path", api.new_with_path) &&
                     find(library, "app_indicator_set_status", api.set_status) &&
                     find(library, "app_indicator_set_icon_theme_path", api.set_icon_theme_path) &&
                     find(library, "app_indicator_set_icon_full", api.set_icon_full) &&
                     find(library, "app_indicator_set_title", api.set_title) &&
                     find(library, "app_indicator_set_menu", api.set_menu);
  if (!found) return std::unexpected(refused + ::dlerror());
  return api;
}

}  // namespace

std::expected<const IndicatorLibrary*, std::string> indicator_library() {
  // The empty error is only a placeholder until call_once assigns the real result. A failure is
  // kept too, so the load is not tried again in this process.
  static std::expected<IndicatorLibrary, std::string> opened = std::unexpected(std::string());
  static std::once_flag once;
  std::call_once(once, [] { opened = open_library(); });
  if (!opened) return std::unexpected(opened.error());
  // Points into the static, so it stays valid after the call and callers do not free it.
  return &*opened;
}

}  // namespace orvak::shell::detail
