// orvak-e2e-server: the HTTPS (and plain HTTP) server of the end-to-end tests. It runs inside the
// sandbox of in-sandbox, where the test hosts resolve to 127.0.0.1, and serves
//   - test pages from --pages folders, by Host header and path (<dir>/<host>/<path>);
//   - canned replies from a routes file (--routes), re-read whenever the file is replaced;
//   - POST /__report: a page's report, appended to <state>/reports.jsonl;
//   - /__harness/report.js: the page-side helper that posts reports.
// Every request is appended to <state>/requests.jsonl before it is answered. Once all ports are
// bound it writes <state>/ready. SIGTERM ends it at once; every journal line is already on disk.
//
// orvak-e2e-server --state DIR --cert PEM --key KEY [--pages DIR]... [--routes FILE]
//                  [--https-port N]... [--http-port N]... [--bind ADDRESS]
// Defaults: HTTPS on 443 and 8443, HTTP on 80, bound to 127.0.0.1.
#include <httplib.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "journal.hpp"
#include "orvak/embedded/e2e_report_js.hpp"
#include "pages.hpp"
#include "request.hpp"
#include "routes.hpp"

namespace orvak::e2e::server {
namespace {

struct Options {
  std::filesystem::path state, cert, key, routes;
  std::vector<std::filesystem::path> pages;
  std::vector<int> https_ports, http_ports;
  std::string bind = "127.0.0.1";
};

std::expected<Options, std::string> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return std::unexpected("missing value after " + arg);
    std::string value = argv[++i];
    try {
      if (arg == "--state")
        o.state = value;
      else if (arg == "--cert")
        o.cert = value;
      else if (arg == "--key")
        o.key = value;
      else if (arg == "--routes")
        o.routes = value;
      else if (arg == "--pages")
        o.pages.emplace_back(value);
      else if (arg == "--https-port")
        o.https_ports.push_back(std::stoi(value));
      else if (arg == "--http-port")
        o.http_ports.push_back(std::stoi(value));
      else if (arg == "--bind")
        o.bind = value;
      else
        return std::unexpected("unknown option " + arg);
    } catch (const std::exception&) {
      return std::unexpected("bad number after " + arg);
    }
  }
  if (o.state.empty() || o.cert.empty() || o.key.empty()) {
    return std::unexpected("--state, --cert and --key are required");
  }
  if (o.https_ports.empty() && o.http_ports.empty()) {
    o.https_ports = {443, 8443};
    o.http_ports = {80};
  }
  return o;
}

class Site {
 public:
  Site(const Options& o, RouteTable routes)
      : routes_(std::move(routes)),
        pages_(o.pages),
        requests_(o.state / "requests.jsonl"),
        reports_(o.state / "reports.jsonl") {}

  void handle(const httplib::Request& req, httplib::Response& res, const std::string& scheme,
              int port) {
    auto in = read_incoming(req, scheme, port);
    auto entry = describe(in);
    if (req.path == "/__report") return report(in, res, std::move(entry));
    if (auto reply = routes_.answer(in)) {
      entry["answer"] = "route";
      entry["route"] = reply->route;
      entry["status"] = reply->status;
      requests_.append(std::move(entry));
      return send(*reply, res);
    }
    if (req.path == "/__harness/report.js") {
      entry["answer"] = "harness";
      requests_.append(std::move(entry));
      res.set_content(std::string(orvak::embedded::e2e_report_js),
                      "text/javascript; charset=utf-8");
      return;
    }
    if (req.method == "GET" || req.method == "HEAD") {
      if (auto page = pages_.find(in.host, req.path)) {
        entry["answer"] = "page";
        entry["status"] = 200;
        requests_.append(std::move(entry));
        res.set_content(std::move(page->body), page->content_type);
        return;
      }
    }
    entry["answer"] = "none";
    entry["status"] = 404;
    requests_.append(std::move(entry));
    res.status = 404;
    res.set_content("no page or route for " + in.host + req.path + "\n", "text/plain");
  }

 private:
  void report(const Incoming& in, httplib::Response& res, nlohmann::json entry) {
    entry["answer"] = "report";
    requests_.append(std::move(entry));
    res.set_header("Access-Control-Allow-Origin", "*");
    res.set_header("Access-Control-Allow-Headers", "*");
    res.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
    res.status = 204;
    if (in.request.method != "POST") return;
    nlohmann::json line = {{"scheme", in.scheme},
                           {"host", in.host},
                           {"port", in.port},
                           {"origin", in.request.get_header_value("Origin")},
                           {"referer", in.request.get_header_value("Referer")}};
    if (in.body_is_json) {
      line["report"] = in.json;
    } else {
      line["report"] = nullptr;
      line["text"] = in.request.body;
    }
    reports_.append(std::move(line));
  }

  static void send(const CannedReply& reply, httplib::Response& res) {
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (reply.body_delay.count() == 0) {
      if (!reply.body.empty() || !reply.content_type.empty()) {
        res.set_content(reply.body, reply.content_type.empty() ? "text/plain" : reply.content_type);
      }
      return;
    }
    // The head goes out with its Content-Length; the body follows only after the delay, so a
    // client sees a reply that started and then stalled.
    auto body = std::make_shared<std::string>(reply.body);
    auto delay = reply.body_delay;
    res.set_content_provider(body->size(),
                             reply.content_type.empty() ? "text/plain" : reply.content_type,
                             [body, delay, waited = false](std::size_t offset, std::size_t length,
                                                           httplib::DataSink& sink) mutable {
                               if (!waited) {
                                 std::this_thread::sleep_for(delay);
                                 waited = true;
                               }
                               sink.write(body->data() + offset, length);
                               return true;
                             });
  }

  RouteTable routes_;
  PageStore pages_;
  Journal requests_;
  Journal reports_;
};

template <typename S>
void serve_everything(S& server, Site& site, std::string scheme, int port) {
  auto handler = [&site, scheme, port](const httplib::Request& req, httplib::Response& res) {
    site.handle(req, res, scheme, port);
  };
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Put(".*", handler);
  server.Patch(".*", handler);
  server.Delete(".*", handler);
  server.Options(".*", handler);
  // Slow and hanging routes hold a thread each; the default pool would run out in a busy test.
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.set_keep_alive_timeout(2);
}

int run(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options) {
    std::cerr << "orvak-e2e-server: " << options.error() << '\n';
    return 2;
  }
  std::filesystem::create_directories(options->state);
  auto routes = RouteTable::open(options->routes);
  if (!routes) {
    std::cerr << "orvak-e2e-server: " << routes.error() << '\n';
    return 2;
  }
  Site site(*options, std::move(*routes));

  std::vector<std::unique_ptr<httplib::Server>> servers;
  nlohmann::json ready = {{"https", options->https_ports}, {"http", options->http_ports}};
  auto bind = [&](std::unique_ptr<httplib::Server> server, const char* scheme, int port) {
    if (!server->is_valid()) {
      std::cerr << "orvak-e2e-server: cannot load " << options->cert << " / " << options->key
                << '\n';
      return false;
    }
    serve_everything(*server, site, scheme, port);
    if (!server->bind_to_port(options->bind.c_str(), port)) {
      std::cerr << "orvak-e2e-server: cannot listen on " << options->bind << ':' << port << '\n';
      return false;
    }
    servers.push_back(std::move(server));
    return true;
  };
  for (int port : options->https_ports) {
    if (!bind(std::make_unique<httplib::SSLServer>(options->cert.c_str(), options->key.c_str()),
              "https", port)) {
      return 1;
    }
  }
  for (int port : options->http_ports) {
    if (!bind(std::make_unique<httplib::Server>(), "http", port)) return 1;
  }

  {
    auto temp = options->state / "ready.tmp";
    std::ofstream(temp) << ready.dump() << '\n';
    std::filesystem::rename(temp, options->state / "ready");
  }
  std::vector<std::thread> threads;
  for (auto& server : servers) {
    threads.emplace_back([s = server.get()] { s->listen_after_bind(); });
  }
  for (auto& t : threads) t.join();
  return 0;
}

}  // namespace
}  // namespace orvak::e2e::server

int main(int argc, char** argv) {
  return orvak::e2e::server::run(argc, argv);
}
