/*
 * Runs the end-to-end server as a child process and reads back what it records. Input reaches the
 * server through a routes file that is replaced whole, while results come out of JSON-lines files
 * in the same state directory. Queries re-read their file from the start, so waiting for an entry
 * means polling until one matches or the time runs out.
 */
#include "orvak/e2e/server.hpp"

#include <fstream>
#include <sstream>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/wait.hpp"

namespace orvak::e2e {
namespace {

// Returns a copy because callers pass a temporary vector. The earliest entry wins when several
// match.
std::optional<Json> first_match(const std::vector<Json>& entries, const Match& match) {
  for (const auto& e : entries) {
    if (match(e)) return e;
  }
  return std::nullopt;
}

void write_atomically(const std::filesystem::path& file, const std::string& text) {
  auto temp = file;
  temp += ".tmp";
  // The stream is a temporary, so it is closed, and its text flushed, before the rename puts the
  // file in place. A reader opens either the old text or the new.
  std::ofstream(temp) << text;
  std::filesystem::rename(temp, file);
}

std::string tail_lines(const std::vector<Json>& entries, std::size_t count) {
  std::string out;
  // With 20 entries and a count of 15 this starts at index 5; with 3 entries it starts at 0, since
  // the unsigned subtraction would wrap.
  for (std::size_t i = entries.size() > count ? entries.size() - count : 0; i < entries.size();
       ++i) {
    auto line = entries[i].dump(-1, ' ', false, Json::error_handler_t::replace);
    if (line.size() > 600) line = line.substr(0, 600) + "...";
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::vector<Json> read_json_lines(const std::filesystem::path& file) {
  std::vector<Json> out;
  // A file that does not exist yet gives an empty list, so polling can begin before the first
  // record.
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // Parsing without exceptions lets a malformed or partly written line be skipped; a later read
    // picks it up once complete.
    auto value = Json::parse(line, nullptr, false);
    if (!value.is_discarded()) out.push_back(std::move(value));
  }
  return out;
}

std::expected<Server, std::string> Server::start(ServerOptions options) {
  auto state = scratch_dir("e2e-server");
  auto routes = state / "routes.json";
  // Written before the launch because the server opens its routes at startup.
  write_atomically(routes, options.routes.dump(2));
  std::vector<std::string> argv = {server_program().string(),
                                   "--state",
                                   state.string(),
                                   "--cert",
                                   server_cert().string(),
                                   "--key",
                                   server_key().string(),
                                   "--routes",
                                   routes.string()};
  for (const auto& dir : options.pages) {
    argv.insert(argv.end(), {"--pages", std::filesystem::absolute(dir).string()});
  }
  // If both port lists are empty, no port option is passed and the server falls back to 443, 8443
  // and 80. Giving either list turns off all those defaults.
  for (int port : options.https_ports)
    argv.insert(argv.end(), {"--https-port", std::to_string(port)});
  for (int port : options.http_ports)
    argv.insert(argv.end(), {"--http-port", std::to_string(port)});
  auto process = Process::start({.argv = argv, .env = {}, .log_dir = state, .name = "server"});
  if (!process) return std::unexpected(process.error());
  // An early exit also ends the wait, so a failed bind is reported without sitting out the 10
  // seconds.
  bool ready = wait_until(
      [&] { return std::filesystem::exists(state / "ready") || !process->running(); }, 10s);
  if (!ready || !std::filesystem::exists(state / "ready")) {
    return std::unexpected("the e2e server did not come up: " + process->describe());
  }
  return Server(std::move(*process), std::move(state), std::move(routes));
}

void Server::set_routes(const Json& routes) {
  write_atomically(routes_, routes.dump(2));
}

std::vector<Json> Server::reports() const {
  return read_json_lines(state_ / "reports.jsonl");
}
std::vector<Json> Server::requests() const {
  return read_json_lines(state_ / "requests.jsonl");
}

std::optional<Json> Server::wait_for_report(const Match& match,
                                            std::chrono::milliseconds timeout) const {
  std::optional<Json> found;
  // The assignment keeps the matching entry for the return; a timeout leaves it empty. Entries
  // recorded before the call count too.
  wait_until([&] { return (found = first_match(reports(), match)).has_value(); }, timeout);
  return found;
}

std::optional<Json> Server::wait_for_request(const Match& match,
                                             std::chrono::milliseconds timeout) const {
  std::optional<Json> found;
  wait_until([&] { return (found = first_match(requests(), match)).has_value(); }, timeout);
  return found;
}

std::string Server::describe() const {
  std::ifstream err(state_ / "server.err");
  std::stringstream e;
  e << err.rdbuf();
  return "--- last requests (" + (state_ / "requests.jsonl").string() + ") ---\n" +
         tail_lines(requests(), 15) + "--- last reports ---\n" + tail_lines(reports(), 15) +
         "--- server stderr ---\n" + e.str();
}

Match report_where(const std::string& key, const Json& value) {
  return [key, value](const Json& entry) {
    // The server stores null here when the body was not JSON, which the object test rejects before
    // any key lookup.
    const auto& r = entry["report"];
    return r.is_object() && r.contains(key) && r[key] == value;
  };
}

Match request_to(const std::string& method, const std::string& path) {
  return [method, path](const Json& entry) {
    return entry.value("method", "") == method && entry.value("path", "") == path;
  };
}

}  // namespace orvak::e2e
