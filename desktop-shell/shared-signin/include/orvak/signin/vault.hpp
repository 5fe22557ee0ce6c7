// The shared record's entry in the desktop's secret store (the Secret Service, over the session
// bus). The item is found by the attributes "service", "username" and "target" = "default"
// alone: other applications of the maker write it with other clients, which add attributes of
// their own. Nothing here ever asks the user (no unlock prompt): a locked item or collection
// is a failure, so a command can never hang on a dialog; and every call to the store has a
// time limit of its own, so one that never answers is a failure too.
#pragma once

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orvak/signin/record.hpp"
#include "orvak/signin/secret_string.hpp"

namespace orvak::signin {

// How long one call to the secret store may take. A sign-out makes six of them under the device
// lock, so even a store that answers each just in time keeps it well inside the lock's 20 s.
inline constexpr std::chrono::seconds store_call_limit{2};

struct VaultIds {
  std::string service;  // the build setting vault_service
  std::string user;     // "shared"
};

// The secret store's own description of a failure: kept for tests, never shown or logged.
struct VaultError {
  std::string message;
};

VaultIds vault_ids();

// A connection to the Secret Service and the attributes of the one entry; nothing read yet.
class VaultEntry {
 public:
  VaultEntry(VaultEntry&&) noexcept;
  VaultEntry& operator=(VaultEntry&&) noexcept;
  ~VaultEntry();

  // The entry's secret as UTF-8 text; nullopt when there is no entry.
  std::expected<std::optional<SecretString>, VaultError> read_secret() const;
  // Replaces the entry's secret, creating the item in the default collection when missing.
  std::expected<void, VaultError> set_secret(std::string_view text) const;
  // Deletes the entry; true when there was one.
  std::expected<bool, VaultError> delete_entry() const;

  struct Impl;

 private:
  friend std::expected<VaultEntry, VaultError> open_vault_entry(const VaultIds& ids);
  explicit VaultEntry(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

std::expected<VaultEntry, VaultError> open_vault_entry(const VaultIds& ids);

// A record; nullopt for no entry or a text that is not a valid record (which stays stored);
// the error when the store cannot be used.
std::expected<std::optional<SharedRecord>, VaultError> load_shared_record(const VaultIds& ids);

std::expected<void, VaultError> vault_store_record(const VaultIds& ids, std::string_view text);

// Success also when there was no entry.
std::expected<void, VaultError> vault_remove_record(const VaultIds& ids);

}  // namespace orvak::signin
