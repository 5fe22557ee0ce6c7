// What an application hands the window shell before the first window exists: everything the
// shell needs to know about the application, fixed when the application is built.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvak/shell/acl.hpp"

namespace orvak::shell {

// The files the shell serves on its own asset scheme, orvak://localhost/<key without "/">.
// Keys start with "/" ("/index.html").
class Assets {
 public:
  Assets() = default;
  explicit Assets(std::map<std::string, std::string, std::less<>> files)
      : files_(std::move(files)) {}
  void insert(std::string key, std::string bytes) {
    files_.insert_or_assign(std::move(key), std::move(bytes));
  }
  // The bytes stored under `key`, or nothing for any other key.
  std::optional<std::string_view> get(std::string_view key) const {
    auto it = files_.find(key);
    if (it == files_.end()) return std::nullopt;
    return std::string_view(it->second);
  }
  std::size_t size() const { return files_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

// A picture in straight (not premultiplied) RGBA, four bytes a pixel, rows from the top.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// What the shell's built-in application queries answer.
struct AppInfo {
  std::string name;
  std::string version;
  std::string identifier;
};

struct Context {
  AppInfo info;
  Assets assets;
  // The kind of package the program was built for ("deb", "appimage"); nothing for a plain
  // build. The built-in app query of the bundle type answers it.
  std::optional<std::string> package_kind;
  // Given to every window that is created without an icon of its own.
  std::optional<RgbaImage> default_window_icon;
  // Every command call of a page is checked against this table before any handler sees it.
  ResolvedCommandTable acl;
  // Scripts injected into the top frame of every window at document start, before the window's
  // own init scripts. Put shell::page_api_script() here to give pages window.__ORVAK_SHELL__;
  // with none, pages get no page-side API (and so cannot call commands).
  std::vector<std::string> global_scripts;
  // Test builds only: the hosts for which the webview trusts the build's test certificate.
  // Release builds carry no such code path; there this list is ignored.
  std::vector<std::string> test_certificate_hosts;
};

// The shell's own page-side API script: defines window.__ORVAK_SHELL__ = { core: { invoke },
// event: { listen, unlisten, emit, emitTo } } in the page's world.
std::string_view page_api_script();

}  // namespace orvak::shell
