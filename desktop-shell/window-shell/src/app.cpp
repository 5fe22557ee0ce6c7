/*
 * Turns calls on an application handle into work on the shared core. State and window lookups take
 * the mutex of the map they read, and jobs go straight to one of two pools. Creating a window
 * needs the main thread, so a call from another thread queues the work and blocks until the main
 * loop has answered.
 */
#include <utility>

#include "app_core.hpp"
#include "events.hpp"
#include "main_thread.hpp"

namespace orvak::shell {

using detail::AppCore;

const Context& App::context() const {
  return core_->context;
}

bool App::manage_any(std::type_index type, std::shared_ptr<void> value) const {
  std::lock_guard lock(core_->state_mutex);
  // The first value for a type stays: a second one is not stored and the answer is false.
  return core_->state.emplace(type, std::move(value)).second;
}

std::shared_ptr<void> App::state_any(std::type_index type) const {
  std::lock_guard lock(core_->state_mutex);
  auto it = core_->state.find(type);
  return it == core_->state.end() ? nullptr : it->second;
}

std::optional<Window> App::window(std::string_view label) const {
  auto record = core_->find(label);
  if (!record) return std::nullopt;
  return core_->handle(record);
}

std::vector<Window> App::windows() const {
  std::vector<std::shared_ptr<detail::WindowRecord>> records;
  {
    std::lock_guard lock(core_->windows_mutex);
    for (auto& [label, record] : core_->windows) records.push_back(record);
  }
  std::vector<Window> out;
  for (auto& r : records) out.push_back(core_->handle(r));
  return out;
}

std::expected<Window, std::string> App::create_window(WindowOptions options) const {
  if (on_main_thread()) {
    {
      std::lock_guard lock(core_->loop_mutex);
      if (!core_->accepting) return std::unexpected(std::string(loop_gone_error));
    }
    return core_->create_window_here(std::move(options));
  }
  auto core = core_;
  auto [task, future] = package_job([core, options = std::move(options)]() mutable {
    return core->create_window_here(std::move(options));
  });
  if (!core_->post(std::move(task))) return std::unexpected(std::string(loop_gone_error));
  // Blocking here cannot stall the main loop, since a main-thread caller has already returned
  // above.
  auto answer = future.wait();
  if (!answer)
    return std::unexpected(answer.error() == did_not_deliver_error ? std::string(loop_gone_error)
                                                                   : answer.error());
  // The future wraps the creation's own result, so an error from create_window_here travels inside
  // the answer and leaves here unchanged.
  return std::move(*answer);
}

Result App::emit(std::string_view channel, std::string payload_json) const {
  return detail::emit_event(*core_, std::nullopt, channel, std::move(payload_json));
}

Result App::emit_to(std::string_view label, std::string_view channel,
                    std::string payload_json) const {
  return detail::emit_event(*core_, std::string(label), channel, std::move(payload_json));
}

bool App::spawn(Task task) const {
  return core_->workers.submit(std::move(task));
}

bool App::spawn_blocking_task(Task task) const {
  return core_->blocking.submit(std::move(task));
}

Result App::run_on_main(Task task) const {
  return core_->run_on_main(std::move(task));
}

Result App::exit(int code) const {
  // Held across quit(), so the end of run(), which clears accepting under this mutex before it
  // frees the loop, cannot free it in between. The first code stays: exit(3), then exit(0) ends
  // with 3.
  std::lock_guard lock(core_->loop_mutex);
  if (!core_->accepting) return std::unexpected(std::string(loop_gone_error));
  core_->quit(code);
  return {};
}

}  // namespace orvak::shell
