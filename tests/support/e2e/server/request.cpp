#include "request.hpp"

#include <algorithm>
#include <cctype>

namespace orvak::e2e::server {
namespace {

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Large uploads are kept in the journal only in part: tests look at small bodies (sign-in
// requests), benchmarks send big ones.
constexpr std::size_t kJournalBodyLimit = 1 << 20;

}  // namespace

Incoming read_incoming(const httplib::Request& request, std::string scheme, int port) {
  Incoming in{request, std::move(scheme), port, {}, nullptr, false};
  std::string host = request.get_header_value("Host");
  // "[::1]:443" keeps its brackets; "name:443" loses the port.
  if (auto colon = host.rfind(':');
      colon != std::string::npos && host.find(']', colon) == std::string::npos) {
    host.resize(colon);
  }
  in.host = lower(host);
  if (!request.body.empty()) {
    in.json = nlohmann::json::parse(request.body, nullptr, false);
    in.body_is_json = !in.json.is_discarded();
    if (!in.body_is_json) in.json = nullptr;
  }
  return in;
}

nlohmann::json describe(const Incoming& in) {
  const auto& r = in.request;
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : r.headers) {
    auto key = lower(name);
    // cpp-httplib files the peer's addresses among the headers; no client sent them.
    if (key == "local_addr" || key == "local_port" || key == "remote_addr" ||
        key == "remote_port") {
      continue;
    }
    if (headers.contains(key)) {
      headers[key] = headers[key].get<std::string>() + ", " + value;
    } else {
      headers[key] = value;
    }
  }
  nlohmann::json query = nlohmann::json::object();
  for (const auto& [name, value] : r.params) query[name] = value;
  nlohmann::json entry = {{"scheme", in.scheme}, {"host", in.host},   {"port", in.port},
                          {"method", r.method},  {"path", r.path},    {"target", r.target},
                          {"query", query},      {"headers", headers}};
  entry["body"] = r.body.size() > kJournalBodyLimit ? r.body.substr(0, kJournalBodyLimit) : r.body;
  if (r.body.size() > kJournalBodyLimit) entry["body_truncated"] = true;
  entry["body_size"] = r.body.size();
  if (in.body_is_json && r.body.size() <= kJournalBodyLimit) entry["json"] = in.json;
  return entry;
}

}  // namespace orvak::e2e::server
