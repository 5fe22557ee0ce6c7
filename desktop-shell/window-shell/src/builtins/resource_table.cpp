/*
 * Keeps a webview's resources in two maps, rid to resource and resource address to rid, which add
 * and close change together. The rid counter is one atomic for the whole process, so tables never
 * share a sequence.
 */
#include "builtins/resource_table.hpp"

#include <atomic>

namespace orvak::shell::detail {

namespace {

// Zero is never handed out, so a page's missing or zeroed id never names a resource.
std::atomic<Rid> next_rid{1};

}  // namespace

std::string unknown_rid_error(Rid rid) {
  return "resource " + std::to_string(rid) + " does not exist in this webview";
}

std::expected<Rid, std::string> ResourceTable::add(std::shared_ptr<Resource> resource) {
  if (entries_.size() >= limit_) {
    return std::unexpected("this webview already holds " + std::to_string(limit_) +
                           " resources; close some before making more");
  }
  Rid rid = next_rid.fetch_add(1);
  // After 4294967295 the counter wraps to 0, and this takes the next number instead.
  if (rid == 0) rid = next_rid.fetch_add(1);
  // The address is taken before the next line moves the pointer away.
  rids_.emplace(resource.get(), rid);
  entries_.emplace(rid, std::move(resource));
  return rid;
}

std::expected<std::shared_ptr<Resource>, std::string> ResourceTable::find(Rid rid) const {
  auto it = entries_.find(rid);
  if (it == entries_.end()) return std::unexpected(unknown_rid_error(rid));
  return it->second;
}

std::expected<void, std::string> ResourceTable::close(Rid rid) {
  auto it = entries_.find(rid);
  if (it == entries_.end()) return std::unexpected(unknown_rid_error(rid));
  // Goes first, because the address comes from the entry that the next line erases.
  rids_.erase(it->second.get());
  entries_.erase(it);
  return {};
}

std::optional<Rid> ResourceTable::rid_of(const Resource* resource) const {
  auto it = rids_.find(resource);
  if (it == rids_.end()) return std::nullopt;
  return it->second;
}

}  // namespace orvak::shell::detail
