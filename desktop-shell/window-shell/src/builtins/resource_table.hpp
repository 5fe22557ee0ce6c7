// The resources a page makes through the built-ins (images, menus and their items, tray icons):
// each lives in the table of the webview that made it, under a numeric id (rid) that later
// calls name. Only that webview's calls find it; the table goes with the webview. Ids are
// unique across the process, so another webview's rid is simply not there. Pure logic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::shell::detail {

using Rid = std::uint32_t;

// A resource says what it is, so that a rid of the wrong kind is refused by name.
class Resource {
 public:
  virtual ~Resource() = default;
  virtual std::string_view kind() const = 0;
};

class ResourceTable {
 public:
  static constexpr std::size_t default_limit = 10'000;
  explicit ResourceTable(std::size_t limit = default_limit) : limit_(limit) {}

  // The new resource's rid; refused once the table holds `limit` resources.
  std::expected<Rid, std::string> add(std::shared_ptr<Resource> resource);
  // The resource under `rid`, if it is of type T.
  template <class T>
  std::expected<std::shared_ptr<T>, std::string> get(Rid rid) const;
  // Forgets `rid` (whoever else holds the resource keeps it); refused for an unknown rid.
  std::expected<void, std::string> close(Rid rid);
  // The rid under which `resource` is held here, if it is.
  std::optional<Rid> rid_of(const Resource* resource) const;
  std::size_t size() const { return entries_.size(); }
  void clear() {
    rids_.clear();
    entries_.clear();
  }

 private:
  std::expected<std::shared_ptr<Resource>, std::string> find(Rid rid) const;

  std::size_t limit_;
  std::map<Rid, std::shared_ptr<Resource>> entries_;
  std::map<const Resource*, Rid> rids_;
};

std::string unknown_rid_error(Rid rid);

template <class T>
std::expected<std::shared_ptr<T>, std::string> ResourceTable::get(Rid rid) const {
  auto found = find(rid);
  if (!found) return std::unexpected(found.error());
  auto typed = std::dynamic_pointer_cast<T>(*found);
  if (!typed) {
    return std::unexpected("resource " + std::to_string(rid) + " is a " +
                           std::string((*found)->kind()) + ", not a " + std::string(T::kind_name));
  }
  return typed;
}

}  // namespace orvak::shell::detail
