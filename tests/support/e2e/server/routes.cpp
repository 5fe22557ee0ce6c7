#include "routes.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

namespace orvak::e2e::server {
namespace {

using nlohmann::json;

bool iequals(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// "{{query.next}}", "{{json.refreshToken}}", "{{header.Authorization}}", "{{host}}", "{{path}}":
// lets one route echo what a request carried, e.g. a redirect to the "next" it was given.
std::string field_of(const Incoming& in, std::string_view name) {
  const auto& r = in.request;
  auto after = [&](std::string_view prefix) { return std::string(name.substr(prefix.size())); };
  if (name == "host") return in.host;
  if (name == "path") return r.path;
  if (name.starts_with("query.")) return r.get_param_value(after("query.").c_str());
  if (name.starts_with("header.")) return r.get_header_value(after("header.").c_str());
  if (name.starts_with("json.") && in.json.is_object()) {
    auto it = in.json.find(after("json."));
    if (it == in.json.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
  }
  return {};
}

std::string fill(std::string_view text, const Incoming& in) {
  std::string out;
  for (std::size_t pos = 0;;) {
    auto open = text.find("{{", pos);
    auto close = open == std::string_view::npos ? open : text.find("}}", open + 2);
    if (close == std::string_view::npos) {
      out.append(text.substr(pos));
      return out;
    }
    out.append(text.substr(pos, open - pos));
    out.append(field_of(in, text.substr(open + 2, close - open - 2)));
    pos = close + 2;
  }
}

json fill_json(const json& value, const Incoming& in) {
  if (value.is_string()) return fill(value.get_ref<const std::string&>(), in);
  if (value.is_structured()) {
    json out = value;
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) out[i] = fill_json(value[i], in);
    } else {
      for (auto& [key, member] : value.items()) out[key] = fill_json(member, in);
    }
    return out;
  }
  return value;
}

// The object a route holds under `key`, or an empty one.
const json& object_at(const json& route, const char* key) {
  static const json empty = json::object();
  auto it = route.find(key);
  return it != route.end() && it->is_object() ? *it : empty;
}

// Every match field a route names must hold; a route without match fields matches everything.
bool matches(const json& route, const Incoming& in) {
  const auto& r = in.request;
  if (route.contains("method") && !iequals(route["method"].get<std::string>(), r.method))
    return false;
  if (route.contains("host") && !iequals(route["host"].get<std::string>(), in.host)) return false;
  if (route.contains("port") && route["port"].get<int>() != in.port) return false;
  if (route.contains("scheme") && route["scheme"].get<std::string>() != in.scheme) return false;
  if (route.contains("path") && route["path"].get<std::string>() != r.path) return false;
  if (route.contains("path_prefix") &&
      !r.path.starts_with(route["path_prefix"].get<std::string>())) {
    return false;
  }
  for (const auto& [name, value] : object_at(route, "query").items()) {
    if (!r.has_param(name.c_str()) || r.get_param_value(name.c_str()) != value.get<std::string>()) {
      return false;
    }
  }
  for (const auto& [name, value] : object_at(route, "request_headers").items()) {
    if (!r.has_header(name.c_str()) ||
        r.get_header_value(name.c_str()) != value.get<std::string>()) {
      return false;
    }
  }
  if (route.contains("json")) {
    const auto& want = route["json"];
    if (!in.json.is_object() || !want.is_object()) return want == in.json;
    for (const auto& [name, value] : want.items()) {
      auto it = in.json.find(name);
      if (it == in.json.end() || *it != value) return false;
    }
  }
  return true;
}

CannedReply reply_of(std::size_t index, const json& route, const Incoming& in) {
  CannedReply reply;
  reply.route = index;
  reply.status = route.value("status", 200);
  reply.delay = std::chrono::milliseconds(route.value("delay_ms", 0LL));
  reply.body_delay = std::chrono::milliseconds(route.value("body_delay_ms", 0LL));
  if (route.contains("body_text")) {
    reply.body = fill(route["body_text"].get<std::string>(), in);
    reply.content_type = "text/plain; charset=utf-8";
  } else if (route.contains("body")) {
    reply.body = fill_json(route["body"], in).dump();
    reply.content_type = "application/json";
  }
  if (route.contains("content_type")) reply.content_type = route["content_type"].get<std::string>();
  for (const auto& [name, value] : object_at(route, "headers").items()) {
    reply.headers.emplace_back(name, fill(value.get<std::string>(), in));
  }
  return reply;
}

// The field names a route may carry; anything else is a typo in a test and is refused loudly.
constexpr std::string_view kKnownFields[] = {
    "method",          "host",     "port",          "scheme", "path",    "path_prefix", "query",
    "request_headers", "json",     "times",         "status", "headers", "body",        "body_text",
    "content_type",    "delay_ms", "body_delay_ms", "comment"};

std::expected<json, std::string> read_routes(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::unexpected("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) return std::unexpected(file.string() + " is not JSON");
  if (doc.is_object() && doc.contains("routes")) doc = doc["routes"];
  if (!doc.is_array()) return std::unexpected(file.string() + ": expected an array of routes");
  for (std::size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_object())
      return std::unexpected("route " + std::to_string(i) + " is not an object");
    for (const auto& [key, value] : doc[i].items()) {
      if (std::ranges::find(kKnownFields, key) == std::end(kKnownFields)) {
        return std::unexpected("route " + std::to_string(i) + ": unknown field \"" + key + "\"");
      }
    }
  }
  return doc;
}

}  // namespace

RouteTable::RouteTable(RouteTable&& other) noexcept
    : file_(std::move(other.file_)), loaded_(std::move(other.loaded_)) {}

std::expected<RouteTable, std::string> RouteTable::open(std::filesystem::path file) {
  RouteTable table(std::move(file));
  if (auto loaded = table.reload_if_changed(); !loaded) return std::unexpected(loaded.error());
  return table;
}

std::expected<void, std::string> RouteTable::reload_if_changed() {
  if (file_.empty()) return {};
  struct stat st {};
  if (::stat(file_.c_str(), &st) != 0) {
    // No file (yet) is no routes; a test may write it later.
    loaded_ = Loaded{};
    return {};
  }
  std::error_code ec;
  auto mtime = std::filesystem::last_write_time(file_, ec);
  if (loaded_.inode == st.st_ino && loaded_.size == static_cast<std::uintmax_t>(st.st_size) &&
      loaded_.mtime == mtime) {
    return {};
  }
  auto routes = read_routes(file_);
  if (!routes) return std::unexpected(routes.error());
  loaded_.routes = std::move(*routes);
  loaded_.answered.assign(loaded_.routes.size(), 0);
  loaded_.mtime = mtime;
  loaded_.size = static_cast<std::uintmax_t>(st.st_size);
  loaded_.inode = st.st_ino;
  return {};
}

std::optional<CannedReply> RouteTable::answer(const Incoming& request) {
  std::lock_guard lock(mutex_);
  if (auto reloaded = reload_if_changed(); !reloaded) {
    // The previous table stays in force; the test sees why in the server's log.
    std::cerr << "orvak-e2e-server: routes not reloaded: " << reloaded.error() << '\n';
  }
  for (std::size_t i = 0; i < loaded_.routes.size(); ++i) {
    const auto& route = loaded_.routes[i];
    if (route.contains("times") && loaded_.answered[i] >= route["times"].get<long long>()) continue;
    try {
      if (!matches(route, request)) continue;
      ++loaded_.answered[i];
      return reply_of(i, route, request);
    } catch (const json::exception& e) {
      std::cerr << "orvak-e2e-server: route " << i << " is malformed: " << e.what() << '\n';
    }
  }
  return std::nullopt;
}

}  // namespace orvak::e2e::server
