#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace orvak::e2e::server {

// What the server knows about one request once it has been read: the listener it came in on, the
// host it was addressed to (from the Host header, without the port) and its body read as JSON.
struct Incoming {
  const httplib::Request& request;
  std::string scheme;             // "https" or "http"
  int port = 0;                   // the listening port
  std::string host;               // lower-cased, without ":port"
  nlohmann::json json = nullptr;  // the body as JSON, or null when it is not JSON
  bool body_is_json = false;
};

Incoming read_incoming(const httplib::Request& request, std::string scheme, int port);

// The request as one journal entry: method, host, path, query, headers, body.
nlohmann::json describe(const Incoming& incoming);

}  // namespace orvak::e2e::server
