/*
 * Creates built-in state lazily for a window and for the application, and takes it down when a
 * webview goes. Teardown also drops the application menu if the departing window owned it, then
 * refreshes the bars of the windows that were relying on it.
 */
#include "builtins/builtin_state.hpp"

#include <vector>

#include "app_core.hpp"
#include "builtins/menu_bar.hpp"

namespace orvak::shell::detail {

WebviewBuiltins& builtins_of(WindowRecord& record) {
  if (!record.builtins) record.builtins = std::make_shared<WebviewBuiltins>();
  return *record.builtins;
}

AppBuiltins& builtins_of(AppCore& core) {
  if (!core.builtins) core.builtins = std::make_shared<AppBuiltins>();
  return *core.builtins;
}

// A label may by now lead to another record, so the pointers are compared and a mismatch gives an
// empty handle.
std::shared_ptr<WindowRecord> shared_record(AppCore& core, WindowRecord& record) {
  auto r = core.find(record.label);
  return r.get() == &record ? r : nullptr;
}

void release_builtins(AppCore& core, WindowRecord& record) {
  // Taken out first: releasing a resource may reach back into the state.
  auto mine = std::move(record.builtins);
  if (mine) {
    // The bar goes with the window, after this state.
    if (mine->bar)
      g_signal_handlers_disconnect_by_func(mine->bar, (gpointer)gtk_widget_destroyed, &mine->bar);
    mine->window_menu.reset();
    mine->resources.clear();
  }
  if (!core.builtins || !core.builtins->app_menu) return;
  auto owner = core.builtins->app_menu_owner.lock();
  // An owner that has already expired does not stop the release; only a different, living owner
  // keeps the menu.
  if (owner && owner.get() != &record) return;
  core.builtins->app_menu.reset();
  // Gathered under the lock and refreshed after it is dropped; the shared pointers keep the
  // records alive in between. Windows with a menu of their own are left out, as their bar does not
  // change.
  std::vector<std::shared_ptr<WindowRecord>> showing;
  {
    std::lock_guard lock(core.windows_mutex);
    for (auto& [label, r] : core.windows)
      if (r && r.get() != &record && r->alive && r->builtins && r->builtins->bar &&
          !r->builtins->window_menu)
        showing.push_back(r);
  }
  for (auto& r : showing) show_menu_bar(core, *r);
}

}  // namespace orvak::shell::detail
