#include "app_core.hpp"

#include <cstdio>
#include <deque>
#include <thread>
#include <utility>

#include "builtins/builtin_state.hpp"

namespace orvak::shell::detail {

namespace {

unsigned worker_count() {
  unsigned n = std::thread::hardware_concurrency();
  return n < 4 ? 4 : n;
}

// The source of queued tasks, with the core it serves.
struct QueueSource {
  GSource source;
  AppCore* core;
};

AppCore& core_of(GSource* source) {
  return *reinterpret_cast<QueueSource*>(source)->core;
}

// Ready while tasks wait. The loop asks before every poll, so a task posted on the main thread
// needs no wake-up call: it is seen on the way back to the poll.
gboolean queue_prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  return core_of(source).queue_scheduled.load(std::memory_order_acquire);
}

gboolean queue_check(GSource* source) {
  return core_of(source).queue_scheduled.load(std::memory_order_acquire);
}

// Runs every task queued so far, in order. Tasks queued while these run wait for the next
// dispatch, so other sources of the loop are not starved.
gboolean run_queued(GSource* source, GSourceFunc, gpointer) {
  auto& core = core_of(source);
  std::deque<Task> batch;
  {
    std::lock_guard lock(core.loop_mutex);
    batch.swap(core.queue);
    core.queue_scheduled = false;
  }
  for (auto& task : batch) {
    try {
      task();
    } catch (...) {
      std::fputs("window shell: a main-loop task threw; it was dropped\n", stderr);
    }
    task = nullptr;
    --core.pending;
  }
  return G_SOURCE_CONTINUE;
}

GSourceFuncs queue_source_funcs = {queue_prepare, queue_check, run_queued,
                                   nullptr,       nullptr,     nullptr};

}  // namespace

AppCore::AppCore(Context c, CommandHandler h)
    : context(std::move(c)),
      handler(std::move(h)),
      workers("shell-worker", worker_count()),
      blocking("shell-blocking", 64) {}

void AppCore::attach_queue_source() {
  GSource* source = g_source_new(&queue_source_funcs, sizeof(QueueSource));
  reinterpret_cast<QueueSource*>(source)->core = this;
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_attach(source, nullptr);
  std::lock_guard lock(loop_mutex);
  queue_source = source;
  if (!queue.empty()) {
    queue_scheduled = true;
    g_main_context_wakeup(g_source_get_context(source));
  }
}

void AppCore::detach_queue_source() {
  GSource* source = nullptr;
  {
    std::lock_guard lock(loop_mutex);
    source = std::exchange(queue_source, nullptr);
  }
  if (!source) return;
  g_source_destroy(source);
  g_source_unref(source);
}

bool AppCore::post(Task task) {
  std::unique_lock lock(loop_mutex);
  if (!accepting) {
    lock.unlock();
    task = nullptr;
    return false;
  }
  ++pending;
  queue.push_back(std::move(task));
  if (queue_scheduled || !queue_source) return true;
  queue_scheduled = true;
  // Always queued, also on the main thread (running it at once there would run it inside
  // whatever signal is posting). Another thread wakes the loop, which may be in its poll.
  if (!App::on_main_thread()) g_main_context_wakeup(g_source_get_context(queue_source));
  return true;
}

Result AppCore::run_on_main(Task task) {
  if (App::on_main_thread()) {
    {
      std::lock_guard lock(loop_mutex);
      if (!accepting) return std::unexpected(std::string(loop_gone_error));
    }
    task();
    return {};
  }
  if (!post(std::move(task))) return std::unexpected(std::string(loop_gone_error));
  return {};
}

Result AppCore::window_request(const std::weak_ptr<WindowRecord>& record,
                               std::move_only_function<void(WindowRecord&)> fn) {
  auto r = record.lock();
  if (!r || !r->alive) return std::unexpected(std::string(window_gone_error));
  if (App::on_main_thread()) {
    fn(*r);
    return {};
  }
  r.reset();
  bool taken = post([record, fn = std::move(fn)]() mutable {
    auto rec = record.lock();
    if (rec && rec->alive) fn(*rec);
  });
  if (!taken) return std::unexpected(std::string(loop_gone_error));
  return {};
}

std::shared_ptr<WindowRecord> AppCore::find(std::string_view label) const {
  std::lock_guard lock(windows_mutex);
  auto it = windows.find(label);
  return it == windows.end() ? nullptr : it->second;
}

void AppCore::window_destroyed(WindowRecord& record) {
  release_builtins(*this, record);
  record.alive = false;
  record.window = nullptr;
  record.webview = nullptr;
  record.content = nullptr;
  record.channels.clear();
  auto listeners = std::move(record.listeners);
  record.listeners.clear();
  bool last = false;
  {
    std::lock_guard lock(windows_mutex);
    auto it = windows.find(record.label);
    if (it != windows.end() && it->second.get() == &record) windows.erase(it);
    last = windows.empty();
  }
  WindowEvent event{WindowEvent::Kind::destroyed};
  for (auto& l : listeners) {
    try {
      l(event);
    } catch (...) {
      std::fputs("window shell: a window-event listener threw\n", stderr);
    }
  }
  // Closing the last window ends the application, unless it is already ending with a code.
  if (last && !exit_requested) quit(0);
}

void AppCore::quit(int code) {
  if (exit_requested.exchange(true)) return;
  exit_code = code;
  if (loop) g_main_loop_quit(loop);
}

void AppCore::drain() {
  // Bounded: a task may post further tasks, which the closed loop refuses.
  for (int i = 0; i < 100000 && pending > 0; ++i) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace orvak::shell::detail
