// Owners for the GLib resources of the secret-store client.
#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <string_view>

namespace orvak::signin::glib {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using HashTablePtr = std::unique_ptr<GHashTable, HashTableUnref>;

// A list of owned objects, as search calls answer.
struct ObjectListFree {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ObjectListPtr = std::unique_ptr<GList, ObjectListFree>;

// Collects a GError from an out-parameter call.
class ErrorSlot {
 public:
  GError** out() { return &raw_; }
  ~ErrorSlot() {
    if (raw_ != nullptr) g_error_free(raw_);
  }
  bool set() const { return raw_ != nullptr; }
  std::string message(std::string_view fallback) const {
    return raw_ != nullptr && raw_->message != nullptr ? raw_->message : std::string(fallback);
  }

 private:
  GError* raw_ = nullptr;
};

}  // namespace orvak::signin::glib
