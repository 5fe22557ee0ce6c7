/*
 * Decides whether a page may call a command by testing the grants stored under its key. Both
 * resolve and check consult the denied grants first, so one matching denial outweighs any number
 * of allowed grants. They share the same admission test, which combines window or webview labels
 * with the caller's context. The code only reads the table and keeps no state of its own.
 */
#include <algorithm>
#include <type_traits>

#include "orvak/shell/acl.hpp"

namespace orvak::shell {
namespace {

// An empty pattern list matches nothing, so a grant with neither window nor webview labels admits
// nobody.
bool any_matches(const std::vector<WindowLabelPattern>& patterns, std::string_view label) {
  return std::ranges::any_of(patterns,
                             [label](const WindowLabelPattern& p) { return p.matches(label); });
}

bool context_matches(const GrantContext& context, const CallerContext& caller) {
  return std::visit(
      [&caller](const auto& c) {
        // The branch must be resolved at compile time, because LocalContext has no compiled member
        // for the other branch to name.
        if constexpr (std::is_same_v<std::decay_t<decltype(c)>, LocalContext>) {
          return caller.kind == CallerContext::Kind::local;
        } else {
          // A remote caller without a URL, or a grant without a compiled pattern, is refused
          // rather than dereferenced. Kind::unknown fails both branches.
          return caller.kind == CallerContext::Kind::remote && caller.url && c.compiled &&
                 c.compiled->matches(*caller.url);
        }
      },
      context);
}

// Returns a pointer into the map, valid only while the table is left unchanged. Null covers both a
// missing key and a key whose grants all refuse the caller.
const CommandGrant* first_admitting(
    const std::map<std::string, std::vector<CommandGrant>, std::less<>>& map, std::string_view key,
    std::string_view window_label, std::string_view webview_label, const CallerContext& caller) {
  const auto entry = map.find(key);
  if (entry == map.end()) return nullptr;
  for (const CommandGrant& grant : entry->second) {
    if (admits(grant, window_label, webview_label, caller)) return &grant;
  }
  return nullptr;
}

}  // namespace

bool admits(const CommandGrant& grant, std::string_view window_label,
            std::string_view webview_label, const CallerContext& caller) {
  // Labels first: they are the cheaper test and refuse most strangers.
  const bool label_ok = any_matches(grant.webview_labels, webview_label) ||
                        any_matches(grant.window_labels, window_label);
  return label_ok && context_matches(grant.context, caller);
}

std::vector<const CommandGrant*> resolve(const ResolvedCommandTable& table, std::string_view key,
                                         std::string_view window_label,
                                         std::string_view webview_label,
                                         const CallerContext& caller) {
  std::vector<const CommandGrant*> found;
  // A denial gives the same empty result as having no grant at all.
  if (first_admitting(table.denied, key, window_label, webview_label, caller)) return found;
  const auto entry = table.allowed.find(key);
  if (entry == table.allowed.end()) return found;
  for (const CommandGrant& grant : entry->second) {
    // Collects all admitting grants instead of stopping at the first, and the pointers refer to
    // the caller's table, which must outlive them.
    if (admits(grant, window_label, webview_label, caller)) found.push_back(&grant);
  }
  return found;
}

std::expected<void, std::string> check(const ResolvedCommandTable& table, std::string_view key,
                                       std::string_view window_label,
                                       std::string_view webview_label,
                                       const CallerContext& caller) {
  const bool denied = first_admitting(table.denied, key, window_label, webview_label, caller);
  if (!denied && first_admitting(table.allowed, key, window_label, webview_label, caller)) {
    return {};
  }
  // The text is the same for a denial, an unknown key and a caller that no grant admits, so it
  // does not reveal which it was.
  std::string refusal = "Command ";
  refusal += key;
  refusal += " not allowed by ACL";
  return std::unexpected(std::move(refusal));
}

}  // namespace orvak::shell
