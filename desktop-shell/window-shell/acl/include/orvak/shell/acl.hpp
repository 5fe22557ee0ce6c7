// The access-control list: which page may call which command. The window shell checks every
// page command call against it before the call reaches a handler. Pure logic, no GTK.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orvak/url/pattern.hpp"
#include "orvak/url/url.hpp"

namespace orvak::shell {

// A glob over window labels: "*" is any run (the empty run too), every other character is
// literal; the whole label must match; case-sensitive.
class WindowLabelPattern {
 public:
  static std::expected<WindowLabelPattern, std::string> compile(std::string_view glob);
  bool matches(std::string_view label) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  // The literal runs around and between the stars: one more than there are stars, some of
  // them possibly empty. Without a star the single piece is the whole label.
  std::vector<std::string> pieces_;
};

// Copies of a grant share one compiled origin pattern; the text travels with it.
struct RemoteOriginPattern {
  std::string text;
  std::shared_ptr<const url::UrlPattern> compiled;
  static std::expected<RemoteOriginPattern, std::string> compile(std::string_view text);
};

struct LocalContext {};
using GrantContext = std::variant<LocalContext, RemoteOriginPattern>;

struct CommandGrant {
  GrantContext context;
  std::vector<WindowLabelPattern> window_labels{};
  std::vector<WindowLabelPattern> webview_labels{};
  std::optional<std::uint64_t> scope{};
};

// Who is calling: a page the application serves itself (local), a page loaded from the web
// (remote, with its full URL), or anything else, which matches no grant.
struct CallerContext {
  enum class Kind { local, remote, unknown };
  Kind kind = Kind::unknown;
  std::optional<url::Url> url{};  // set for remote callers
};

struct ResolvedCommandTable {
  std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed{};
  std::map<std::string, std::vector<CommandGrant>, std::less<>> denied{};
};

// A grant admits a caller when its context matches (local for local, or a remote caller whose
// URL the origin pattern admits) and the webview label matches one of its webview patterns or
// the window label one of its window patterns.
bool admits(const CommandGrant& grant, std::string_view window_label,
            std::string_view webview_label, const CallerContext& caller);

// The grants of `key` that admit the caller, in table order; empty means refused.
std::vector<const CommandGrant*> resolve(const ResolvedCommandTable& table, std::string_view key,
                                         std::string_view window_label,
                                         std::string_view webview_label,
                                         const CallerContext& caller);

// The check: ok, or the refusal text "Command <key> not allowed by ACL". A key is refused when
// a denied grant admits the caller, when it has no allowed entry, or when none of its allowed
// grants admits the caller. One map lookup and a scan of the key's grants; nothing is compiled
// or allocated unless the call is refused.
std::expected<void, std::string> check(const ResolvedCommandTable& table, std::string_view key,
                                       std::string_view window_label,
                                       std::string_view webview_label, const CallerContext& caller);

}  // namespace orvak::shell
