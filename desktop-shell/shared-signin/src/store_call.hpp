// One call of the secret-store client with a time limit of its own. The client's blocking calls
// wait for the session bus's default of 25 s, which a store that never answers turns into a
// stall of the device lock's holder; this runs the client's asynchronous form on a private main
// context of the calling thread instead (one for all of the thread's calls), and cancels it once
// the limit has passed.
#pragma once

#include <gio/gio.h>

#include <string>
#include <string_view>

#include "glib_ptr.hpp"

namespace orvak::signin {

class StoreCall {
 public:
  // Makes the private context the thread's default until the call is destroyed, so the
  // client's callbacks arrive there.
  StoreCall();
  ~StoreCall();
  StoreCall(const StoreCall&) = delete;
  StoreCall& operator=(const StoreCall&) = delete;

  // The cancellable, callback and user data to start the client's call with.
  GCancellable* cancellable() const { return cancellable_.get(); }
  static void on_done(GObject* source, GAsyncResult* result, gpointer self);
  gpointer self() { return this; }

  // Runs the private context until the call has answered (a call that ran out answers its
  // cancellation at once); the result stays owned by this call.
  GAsyncResult* wait();

  // The failure text for a call whose finish function failed.
  std::string failure(const glib::ErrorSlot& error, std::string_view fallback) const;

 private:
  static gboolean on_time_up(gpointer self);

  GMainContext* context_;
  glib::ObjectPtr<GCancellable> cancellable_;
  GSource* time_limit_;
  glib::ObjectPtr<GAsyncResult> result_;
  bool ran_out_ = false;
};

}  // namespace orvak::signin
