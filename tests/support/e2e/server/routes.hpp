#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "request.hpp"

namespace orvak::e2e::server {

// One canned reply, ready to send: strings already have their {{...}} fields filled in.
struct CannedReply {
  std::size_t route = 0;  // index of the route in the file, for the journal
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string content_type;
  std::string body;
  std::chrono::milliseconds delay{0};       // before the head of the reply
  std::chrono::milliseconds body_delay{0};  // between the head and the body
};

// The routes file: a JSON array (or {"routes": [...]}) of canned replies, read again whenever
// the file is replaced, so a test can change the service's behaviour while the program runs.
// The first route whose match fields all hold (and that has answers left) answers; no route:
// a test page, else 404. An unknown field is refused, so a typo cannot pass unnoticed.
//   match:  "method", "host" (without port), "port", "scheme" ("https"|"http"), "path" (exact),
//           "path_prefix", "query" {name: value}, "request_headers" {name: value},
//           "json" {member: value} (members of the JSON body, compared exactly), "times" N (the
//           route answers N requests, then the next route is tried)
//   reply:  "status" (200), "headers" {name: value}, "body" (any JSON, sent as
//           application/json) or "body_text" (sent as text/plain), "content_type",
//           "delay_ms" (before the head), "body_delay_ms" (after the head, before the body)
//   "comment": ignored
// Strings of the reply may carry {{query.NAME}}, {{json.NAME}}, {{header.NAME}}, {{host}} and
// {{path}}, filled in from the request, e.g. "Location": "https://app.orvak.test{{query.next}}".
class RouteTable {
 public:
  // An empty path means no routes at all.
  static std::expected<RouteTable, std::string> open(std::filesystem::path file);

  // The first route that matches and has answers left (its "times"); the answer is counted.
  std::optional<CannedReply> answer(const Incoming& request);

  RouteTable(RouteTable&& other) noexcept;

 private:
  struct Loaded {
    nlohmann::json routes = nlohmann::json::array();
    std::vector<long long> answered;  // per route, since the file was last read
    std::filesystem::file_time_type mtime{};
    std::uintmax_t size = 0;
    unsigned long inode = 0;
  };
  explicit RouteTable(std::filesystem::path file) : file_(std::move(file)) {}
  std::expected<void, std::string> reload_if_changed();

  std::filesystem::path file_;
  std::mutex mutex_;
  Loaded loaded_;
};

}  // namespace orvak::e2e::server
