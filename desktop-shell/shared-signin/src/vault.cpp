/*
 * Stores the shared sign-in record as one libsecret item, found by its attributes. The record
 * functions at the end each open a fresh entry and call one of its methods, which starts by
 * searching for the item and then reads, writes or deletes it. Every request to the store runs
 * under its own StoreCall, so the time limit applies to each step and not to the whole operation.
 * Failures come back as a VaultError with a text, while a missing item is a normal result.
 */
#include "orvak/signin/vault.hpp"

#include <libsecret/secret.h>

#include <cstring>

#include "glib_ptr.hpp"
#include "orvak/build_settings.hpp"
#include "orvak/signin/text.hpp"
#include "store_call.hpp"

namespace orvak::signin {
namespace {

// Matching ignores the schema name: items of other clients carry their own (or none).
const SecretSchema* entry_schema() {
  // Static, so the returned pointer stays valid for the life of the process; the null name ends
  // the attribute list.
  static const SecretSchema schema = {"org.freedesktop.Secret.Generic",
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
                                      {
                                          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      },
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

constexpr const char* item_label = "Orvak shared sign-in";

std::unexpected<VaultError> fail(std::string message) {
  return std::unexpected(VaultError{std::move(message)});
}

struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

}  // namespace

// Holds the service proxy and the two configurable attribute values that identify the entry.
struct VaultEntry::Impl {
  glib::ObjectPtr<SecretService> service;
  std::string service_name;
  std::string user;

  glib::HashTablePtr attributes() const {
    // The table has no destroy functions and only borrows its strings: service_name and user must
    // stay alive and unchanged while it is in use.
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table, const_cast<char*>("service"),
                        const_cast<char*>(service_name.c_str()));
    g_hash_table_insert(table, const_cast<char*>("username"), const_cast<char*>(user.c_str()));
    g_hash_table_insert(table, const_cast<char*>("target"), const_cast<char*>("default"));
    return glib::HashTablePtr(table);
  }

  // The one item with the three attributes, nullptr when there is none; several matching
  // items or a locked one are failures, as unlocking would need the user.
  std::expected<glib::ObjectPtr<SecretItem>, VaultError> find_item() const {
    // Must exist before the request starts, as its constructor makes the private context the
    // thread's default and the reply is delivered there. The other requests follow the same
    // pattern.
    StoreCall call;
    const auto attrs = attributes();
    // Without SECRET_SEARCH_ALL the search returns only the first match, and duplicates would go
    // unnoticed. The secret itself is not loaded here; read_secret asks for it separately.
    secret_service_search(service.get(), entry_schema(), attrs.get(), SECRET_SEARCH_ALL,
                          call.cancellable(), &StoreCall::on_done, call.self());
    glib::ErrorSlot error;
    glib::ObjectListPtr items(
        secret_service_search_finish(service.get(), call.wait(), error.out()));
    // An empty GList is a null pointer, so the returned list cannot tell "no match" from a
    // failure; only the error slot can.
    if (error.set()) return fail(call.failure(error, "the secret store could not be searched"));
    const guint count = g_list_length(items.get());
    if (count == 0) return glib::ObjectPtr<SecretItem>();
    if (count > 1) return fail("several secret-store items match the shared sign-in entry");
    auto* item = static_cast<SecretItem*>(items->data);
    if (secret_item_get_locked(item)) return fail("the secret-store item is locked");
    // The extra reference lets the item outlive the result list, which goes away on return.
    return glib::ObjectPtr<SecretItem>(static_cast<SecretItem*>(g_object_ref(item)));
  }

  // Creating a collection, or unlocking one, would ask the user: only an unlocked default
  // collection takes a new item.
  std::expected<glib::ObjectPtr<SecretCollection>, VaultError> default_collection() const {
    StoreCall call;
    secret_collection_for_alias(service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                call.cancellable(), &StoreCall::on_done, call.self());
    glib::ErrorSlot error;
    glib::ObjectPtr<SecretCollection> collection(
        secret_collection_for_alias_finish(call.wait(), error.out()));
    if (error.set()) {
      return fail(call.failure(error, "the default collection could not be opened"));
    }
    // No error and no collection means that nothing is assigned to the default alias.
    if (!collection) return fail("the secret store has no default collection");
    if (secret_collection_get_locked(collection.get())) {
      return fail("the default collection is locked");
    }
    return collection;
  }
};

// The move operations and the destructor are defined here because unique_ptr needs the complete
// Impl to destroy it.
VaultEntry::VaultEntry(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VaultEntry::VaultEntry(VaultEntry&&) noexcept = default;
VaultEntry& VaultEntry::operator=(VaultEntry&&) noexcept = default;
VaultEntry::~VaultEntry() = default;

VaultIds vault_ids() {
  return {std::string(settings::vault_service), "shared"};
}

std::expected<VaultEntry, VaultError> open_vault_entry(const VaultIds& ids) {
  StoreCall call;
  // A private proxy each time: a cached one would outlive a restarted secret store.
  secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, call.cancellable(),
                      &StoreCall::on_done, call.self());
  glib::ErrorSlot error;
  SecretService* service = secret_service_open_finish(call.wait(), error.out());
  if (service == nullptr) {
    return fail(call.failure(error, "the secret store could not be reached"));
  }
  auto impl = std::make_unique<VaultEntry::Impl>();
  // The finish function hands over a full reference, which the smart pointer takes without adding
  // another.
  impl->service.reset(service);
  impl->service_name = ids.service;
  impl->user = ids.user;
  return VaultEntry(std::move(impl));
}

// Has three outcomes: an error, an empty optional when no item exists, or the text. A locked item
// or several matches count as errors, not as absence.
std::expected<std::optional<SecretString>, VaultError> VaultEntry::read_secret() const {
  auto item = impl_->find_item();
  if (!item) return std::unexpected(item.error());
  if (!*item) return std::optional<SecretString>();
  StoreCall call;
  // find_item's own StoreCall has ended by now, so this request starts with a full time limit.
  secret_item_load_secret(item->get(), call.cancellable(), &StoreCall::on_done, call.self());
  glib::ErrorSlot error;
  if (!secret_item_load_secret_finish(item->get(), call.wait(), error.out())) {
    return fail(call.failure(error, "the secret could not be read"));
  }
  const SecretValuePtr value(secret_item_get_secret(item->get()));
  if (!value) return fail("the secret could not be read");
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  // The length comes from the store, so the bytes are not cut at an embedded zero. The view
  // borrows from value, and SecretString copies the text before value is released.
  const std::string_view text(bytes, length);
  if (!is_valid_utf8(text)) return fail("the stored secret is not UTF-8 text");
  return std::optional<SecretString>(SecretString(text));
}

// Updates the item in place if there is one and creates it otherwise. A second item with the same
// attributes would make each later find_item fail.
std::expected<void, VaultError> VaultEntry::set_secret(std::string_view text) const {
  auto item = impl_->find_item();
  if (!item) return std::unexpected(item.error());
  const SecretValuePtr value(
      secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain"));
  if (*item) {
    // The braces end this call with its branch; the creation path below makes its own after
    // default_collection has finished with the one it uses.
    StoreCall call;
    secret_item_set_secret(item->get(), value.get(), call.cancellable(), &StoreCall::on_done,
                           call.self());
    glib::ErrorSlot error;
    if (!secret_item_set_secret_finish(item->get(), call.wait(), error.out())) {
      return fail(call.failure(error, "the secret could not be written"));
    }
    return {};
  }
  const auto collection = impl_->default_collection();
  if (!collection) return std::unexpected(collection.error());
  StoreCall call;
  const auto attrs = impl_->attributes();
  secret_item_create(collection->get(), entry_schema(), attrs.get(), item_label, value.get(),
                     SECRET_ITEM_CREATE_NONE, call.cancellable(), &StoreCall::on_done, call.self());
  glib::ErrorSlot error;
  glib::ObjectPtr<SecretItem> created(secret_item_create_finish(call.wait(), error.out()));
  if (!created) return fail(call.failure(error, "the secret-store item could not be created"));
  return {};
}

// Returns false when there was nothing to delete, which is not an error.
std::expected<bool, VaultError> VaultEntry::delete_entry() const {
  auto item = impl_->find_item();
  if (!item) return std::unexpected(item.error());
  if (!*item) return false;
  StoreCall call;
  secret_item_delete(item->get(), call.cancellable(), &StoreCall::on_done, call.self());
  glib::ErrorSlot error;
  if (!secret_item_delete_finish(item->get(), call.wait(), error.out())) {
    return fail(call.failure(error, "the secret-store item could not be deleted"));
  }
  return true;
}

std::expected<std::optional<SharedRecord>, VaultError> load_shared_record(const VaultIds& ids) {
  const auto entry = open_vault_entry(ids);
  if (!entry) return std::unexpected(entry.error());
  const auto secret = entry->read_secret();
  if (!secret) return std::unexpected(secret.error());
  // No item gives an empty optional without reaching the parser.
  if (!*secret) return std::optional<SharedRecord>();
  // The view points into secret, which is wiped and freed on return, so nothing may keep pointing
  // into it.
  return parse_shared_record((*secret)->view());
}

std::expected<void, VaultError> vault_store_record(const VaultIds& ids, std::string_view text) {
  const auto entry = open_vault_entry(ids);
  if (!entry) return std::unexpected(entry.error());
  return entry->set_secret(text);
}

std::expected<void, VaultError> vault_remove_record(const VaultIds& ids) {
  const auto entry = open_vault_entry(ids);
  if (!entry) return std::unexpected(entry.error());
  // The flag for whether an item existed is dropped: removing an absent record succeeds, which
  // lets signout_everywhere call this without checking first.
  const auto deleted = entry->delete_entry();
  if (!deleted) return std::unexpected(deleted.error());
  return {};
}

}  // namespace orvak::signin
