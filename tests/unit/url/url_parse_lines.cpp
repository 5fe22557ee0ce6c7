// url-parse-lines: reads JSON values from standard input, one a line: a string (the input) or
// an array of two strings (the input and a base). Prints one JSON line for each with the URL's
// href, protocol, host, hostname, port, pathname, search, hash and origin, or
// {"failure":true} when the input (or its base) does not parse.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "orvak/url/url.hpp"

namespace {

using nlohmann::json;

json describe(const json& line) {
  std::string input;
  std::optional<std::string> base_text;
  if (line.is_string()) {
    input = line.get<std::string>();
  } else if (line.is_array() && line.size() == 2 && line[0].is_string() && line[1].is_string()) {
    input = line[0].get<std::string>();
    base_text = line[1].get<std::string>();
  } else {
    return {{"error", "expected a string or an array of two strings"}};
  }
  std::optional<orvak::url::Url> base;
  if (base_text) {
    auto parsed = orvak::url::parse(*base_text);
    if (!parsed) return {{"failure", true}};
    base = std::move(*parsed);
  }
  const auto url = orvak::url::parse(input, base ? &*base : nullptr);
  if (!url) return {{"failure", true}};
  return {
      {"href", url->href()},         {"protocol", url->protocol()}, {"host", url->host_and_port()},
      {"hostname", url->hostname()}, {"port", url->port_text()},    {"pathname", url->pathname()},
      {"search", url->search()},     {"hash", url->hash()},         {"origin", url->origin()}};
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    json out;
    try {
      out = describe(json::parse(line));
    } catch (const json::exception& e) {
      out = {{"error", std::string("bad input line: ") + e.what()}};
    }
    std::cout << out.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  }
  return 0;
}
