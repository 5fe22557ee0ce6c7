#include "orvak/test/mock_signin_service.hpp"

#include <httplib.h>
#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvak::test {

std::string ReceivedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

struct MockSigninService::Impl {
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = -1;
  std::string host;

  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::map<std::string, Handler> handlers;
  std::vector<ReceivedRequest> received;

  // Sleeps for `duration` unless the server stops first; true when it is stopping.
  bool pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex);
    return wake.wait_for(lock, duration, [this] { return stopping; });
  }

  void serve(const httplib::Request& req, httplib::Response& res) {
    ReceivedRequest got{req.method, req.path, req.body, {}};
    for (const auto& [name, value] : req.headers) got.headers.emplace(name, value);
    Handler handler;
    {
      std::lock_guard lock(mutex);
      received.push_back(got);
      if (const auto it = handlers.find(req.path); it != handlers.end()) handler = it->second;
    }
    const MockReply reply = handler ? handler(got) : json_reply("{}", 404);
    if (reply.delay_head.count() > 0 && pause(reply.delay_head)) return;
    res.status = reply.status;
    if (!reply.stall_body) {
      res.set_content(reply.body, reply.content_type.c_str());
      return;
    }
    const auto stall = *reply.stall_body;
    const std::string body = reply.body;
    res.set_content_provider(body.size(), reply.content_type,
                             [this, body, stall](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) sink.write(body.data(), body.size() / 2);
                               pause(stall);
                               return false;  // drops the connection mid-body
                             });
  }
};

MockSigninService::MockSigninService(MockOptions options) : impl_(std::make_unique<Impl>()) {
  const std::string cert = options.cert_file.empty() ? default_cert_file() : options.cert_file;
  const std::string key = options.key_file.empty() ? default_key_file() : options.key_file;
  impl_->host = options.host;
  impl_->server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
  if (!impl_->server->is_valid()) return;
  Impl* impl = impl_.get();
  impl_->server->Post(
      ".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->serve(req, res); });
  impl_->server->Get(
      ".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->serve(req, res); });
  if (options.port == 0) {
    impl_->port = impl_->server->bind_to_any_port(options.host);
  } else if (impl_->server->bind_to_port(options.host, options.port)) {
    impl_->port = options.port;
  }
  if (impl_->port <= 0) return;
  // The socket listens already; clients may connect before the loop below accepts.
  impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
  // stop() is lost on a server whose loop has not begun, so the loop must be running first.
  for (int i = 0; i < 5000 && !impl_->server->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

MockSigninService::~MockSigninService() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  if (impl_->server) impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

bool MockSigninService::running() const {
  return impl_->port > 0;
}
int MockSigninService::port() const {
  return impl_->port;
}

std::string MockSigninService::base_address() const {
  return "https://" + impl_->host + ":" + std::to_string(impl_->port);
}

void MockSigninService::set_reply(const std::string& path, MockReply reply) {
  set_handler(path, [reply](const ReceivedRequest&) { return reply; });
}

void MockSigninService::set_handler(const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers[path] = std::move(handler);
}

std::vector<ReceivedRequest> MockSigninService::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

std::vector<ReceivedRequest> MockSigninService::requests_to(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<ReceivedRequest> out;
  std::copy_if(impl_->received.begin(), impl_->received.end(), std::back_inserter(out),
               [&](const ReceivedRequest& r) { return r.path == path; });
  return out;
}

void MockSigninService::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  impl_->received.clear();
}

std::string MockSigninService::ca_file() {
  return ORVAK_TEST_CERT_DIR "/ca.pem";
}
std::string MockSigninService::default_cert_file() {
  return ORVAK_TEST_CERT_DIR "/server.pem";
}
std::string MockSigninService::default_key_file() {
  return ORVAK_TEST_CERT_DIR "/server.key";
}

MockReply json_reply(std::string body, int status) {
  MockReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

MockReply ticket_reply(const std::string& ticket) {
  return json_reply(R"({"ticket":")" + ticket + R"("})");
}

MockReply session_reply(const std::string& user_id, const std::string& token,
                        const std::string& refresh_token) {
  return json_reply(R"({"user":{"id":")" + user_id + R"("},"token":")" + token +
                    R"(","refreshToken":")" + refresh_token + R"("})");
}

MockReply refresh_reply(const std::string& token, const std::string& refresh_token) {
  return json_reply(R"({"token":")" + token + R"(","refreshToken":")" + refresh_token + R"("})");
}

}  // namespace orvak::test
