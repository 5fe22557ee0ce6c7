/*
 * Collects the setup hook and command handler, then runs the application on the calling thread,
 * which becomes the main thread. A run builds the core, opens its queue, calls the hook, turns the
 * main loop and tears everything down; a failed hook goes through the same teardown before its
 * error is returned.
 */
#include <gtk/gtk.h>

#include <cstdio>

#include "app_core.hpp"
#include "main_thread.hpp"

namespace orvak::shell {

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::invoke_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

std::expected<int, std::string> Builder::run(Context context) {
  if (!gtk_init_check(nullptr, nullptr))
    return std::unexpected(std::string("GTK could not be initialised (is there a display?)"));
  detail::main_thread_id = std::this_thread::get_id();

  auto core = std::make_shared<detail::AppCore>(std::move(context), std::move(handler_));
  WebKitWebContext* web = webkit_web_context_get_default();
  detail::register_asset_scheme(web, *core);
  detail::apply_test_certificate(web, core->context);

  core->loop = g_main_loop_new(nullptr, FALSE);
  core->attach_queue_source();
  {
    // Opened before the setup hook, so that the hook can already create windows and post tasks;
    // posted ones wait until the loop turns.
    std::lock_guard lock(core->loop_mutex);
    core->accepting = true;
  }

  auto finish = [&] {
    {
      std::lock_guard lock(core->loop_mutex);
      core->accepting = false;
    }
    core->workers.stop();
    core->blocking.stop();
    // Close what is still open, then run what was taken before the loop closed, so that every
    // waiter gets its answer.
    core->exit_requested = true;
    // windows() returns a copy of the list, so a window that leaves the map while being destroyed
    // does not disturb this loop.
    for (auto& w : core->handle().windows()) {
      auto record = detail::AppCore::record_of(w).lock();
      if (record && record->alive && record->window) gtk_widget_destroy(GTK_WIDGET(record->window));
    }
    core->drain();
    core->detach_queue_source();
    g_main_loop_unref(core->loop);
    core->loop = nullptr;
  };

  if (setup_) {
    App app = core->handle();
    std::expected<void, std::string> ok;
    try {
      ok = setup_(app);
    } catch (const std::exception& e) {
      ok = std::unexpected(std::string(e.what()));
    } catch (...) {
      ok = std::unexpected(std::string("the setup hook threw"));
    }
    if (!ok) {
      finish();
      return std::unexpected("Failed to setup app: " + ok.error());
    }
  }
  // GLib forgets a quit made before g_main_loop_run, so an exit from the hook has to be caught
  // here.
  if (!core->exit_requested) g_main_loop_run(core->loop);
  finish();
  return core->exit_code.load();
}

}  // namespace orvak::shell
