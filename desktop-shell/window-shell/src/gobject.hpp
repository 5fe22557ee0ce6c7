// Owners of the C resources the shell holds: GObject references, GError, g_free'd strings.
#pragma once

#include <glib-object.h>
#include <glib.h>

#include <utility>

namespace orvak::shell::detail {

// Holds one reference of a GObject; adopt() takes a reference that was handed over (a floating
// one is sunk), retain() adds one.
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // g_object_ref_sink on a floating reference takes it over without raising the count, so the
  // holder ends up with exactly one reference either way. Null gives an empty holder.
  static GObjectPtr adopt(T* p) {
    GObjectPtr r;
    if (p && g_object_is_floating(p)) g_object_ref_sink(p);
    r.p_ = p;
    return r;
  }
  static GObjectPtr retain(T* p) {
    GObjectPtr r;
    if (p) g_object_ref(p);
    r.p_ = p;
    return r;
  }
  GObjectPtr(GObjectPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  GObjectPtr(const GObjectPtr& o) : p_(o.p_) {
    if (p_) g_object_ref(p_);
  }
  GObjectPtr& operator=(const GObjectPtr& o) {
    // retain takes the new reference before the move assignment drops the old one, so an object
    // held by both sides never reaches a count of zero.
    if (this != &o) *this = retain(o.p_);
    return *this;
  }
  ~GObjectPtr() { reset(); }
  void reset() {
    // The pointer is cleared before the unref, so code that runs while the object is being
    // destroyed finds this holder empty, and a second reset does nothing.
    if (p_) g_object_unref(std::exchange(p_, nullptr));
  }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

class GErrorPtr {
 public:
  GErrorPtr() = default;
  GErrorPtr(const GErrorPtr&) = delete;
  GErrorPtr& operator=(const GErrorPtr&) = delete;
  ~GErrorPtr() {
    if (e_) g_error_free(e_);
  }
  // For the GError** parameter of a GLib call. An error already held is not freed here, and GLib
  // expects the target to be null, so use a fresh holder for each call that may fail.
  GError** out() { return &e_; }
  GError* get() const { return e_; }
  explicit operator bool() const { return e_ != nullptr; }
  const char* message() const { return e_ ? e_->message : ""; }

 private:
  GError* e_ = nullptr;
};

class GCharPtr {
 public:
  explicit GCharPtr(gchar* s = nullptr) : s_(s) {}
  GCharPtr(const GCharPtr&) = delete;
  GCharPtr& operator=(const GCharPtr&) = delete;
  // Only the pointer moves, not the characters, so views into the text stay valid; PostedCall in
  // ipc.cpp relies on this when it is moved.
  GCharPtr(GCharPtr&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  GCharPtr& operator=(GCharPtr&& o) noexcept {
    if (this != &o) reset(std::exchange(o.s_, nullptr));
    return *this;
  }
  ~GCharPtr() { g_free(s_); }
  // Takes ownership of `s`, which must come from GLib's allocator and must not be the string
  // already held, since that one is freed first.
  void reset(gchar* s) {
    g_free(s_);
    s_ = s;
  }
  const gchar* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  gchar* s_;
};

}  // namespace orvak::shell::detail
