#include "store_call.hpp"

#include <chrono>

#include "orvak/signin/vault.hpp"

namespace orvak::signin {
namespace {

// One private context for all the store calls of a thread. The client's D-Bus proxies keep the
// context they were made under and post their clean-up there when they go, often after the call
// that made them: a context of its own for every call was never run again, and that clean-up
// leaked with it. The next call on the thread runs it now.
GMainContext* thread_store_context() {
  static thread_local GMainContext* const context = g_main_context_new();
  return context;
}

}  // namespace

StoreCall::StoreCall()
    : context_(g_main_context_ref(thread_store_context())),
      cancellable_(g_cancellable_new()),
      time_limit_(g_timeout_source_new(static_cast<guint>(
          std::chrono::duration_cast<std::chrono::milliseconds>(store_call_limit).count()))) {
  g_main_context_push_thread_default(context_);
  g_source_set_callback(time_limit_, &StoreCall::on_time_up, this, nullptr);
  g_source_attach(time_limit_, context_);
}

StoreCall::~StoreCall() {
  g_source_destroy(time_limit_);
  g_source_unref(time_limit_);
  g_main_context_pop_thread_default(context_);
  g_main_context_unref(context_);
}

void StoreCall::on_done(GObject*, GAsyncResult* result, gpointer self) {
  static_cast<StoreCall*>(self)->result_.reset(G_ASYNC_RESULT(g_object_ref(result)));
}

gboolean StoreCall::on_time_up(gpointer self) {
  auto* call = static_cast<StoreCall*>(self);
  call->ran_out_ = true;
  g_cancellable_cancel(call->cancellable_.get());
  return G_SOURCE_REMOVE;
}

GAsyncResult* StoreCall::wait() {
  while (!result_) g_main_context_iteration(context_, TRUE);
  return result_.get();
}

std::string StoreCall::failure(const glib::ErrorSlot& error, std::string_view fallback) const {
  if (ran_out_) return "the secret store did not answer in time";
  return error.message(fallback);
}

}  // namespace orvak::signin
