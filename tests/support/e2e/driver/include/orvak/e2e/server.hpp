#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "orvak/e2e/process.hpp"

namespace orvak::e2e {

using Json = nlohmann::json;
using Match = std::function<bool(const Json&)>;

struct ServerOptions {
  // Folders of test pages, <dir>/<host>/<path>; the first that has the file wins.
  std::vector<std::filesystem::path> pages{};
  // Canned replies: a JSON array of routes, in the format of tests/support/e2e/server/routes.hpp.
  Json routes = Json::array();
  std::vector<int> https_ports{443, 8443};
  std::vector<int> http_ports{80};
};

// The e2e HTTPS server, run as a child process. Reports and requests are read back from its
// JSON-lines journals:
//   report entry:  {"seq", "time_ms", "scheme", "host", "port", "origin", "referer",
//                   "report": <the JSON a page posted> (or null and "text" when it was not JSON)}
//   request entry: {"seq", "time_ms", "scheme", "host", "port", "method", "path", "target",
//                   "query": {..}, "headers": {lower-case name: value}, "body", "body_size",
//                   "json" (when the body is JSON), "answer": "route"|"page"|"report"|"harness"|
//                   "none", "route": <index>, "status"}
class Server {
 public:
  static std::expected<Server, std::string> start(ServerOptions options = {});

  // Replaces the canned replies; the server takes the new table for the next request.
  void set_routes(const Json& routes);

  std::vector<Json> reports() const;
  std::vector<Json> requests() const;
  // The first entry (oldest first) for which `match` holds, waiting up to `timeout` for it.
  std::optional<Json> wait_for_report(const Match& match, std::chrono::milliseconds timeout) const;
  std::optional<Json> wait_for_request(const Match& match, std::chrono::milliseconds timeout) const;

  // The last journal lines and the server's stderr, for a failure message.
  std::string describe() const;
  const std::filesystem::path& state_dir() const { return state_; }
  Process& process() { return process_; }

 private:
  Server(Process process, std::filesystem::path state, std::filesystem::path routes)
      : process_(std::move(process)), state_(std::move(state)), routes_(std::move(routes)) {}
  Process process_;
  std::filesystem::path state_;
  std::filesystem::path routes_;
};

// Predicates for the waits.
// A report whose posted JSON has `key` equal to `value`, e.g. report_where("kind", "globals").
Match report_where(const std::string& key, const Json& value);
// A request with this method and path (query not included), e.g. request_to("POST",
// "/api/sso/ticket").
Match request_to(const std::string& method, const std::string& path);

// Reads a JSON-lines file; a missing file is no lines, a line that does not parse is skipped.
std::vector<Json> read_json_lines(const std::filesystem::path& file);

}  // namespace orvak::e2e
