// A stand-in for the platform's sign-in service: an HTTPS server on loopback with the test
// certificate, whose replies each test sets per path, and which records every request it got.
// Replies can be delayed before their head, or stall in the middle of their body, to drive a
// client's time-outs. Stops (and wakes every waiting reply) when destroyed.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvak::test {

struct MockReply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  // Nothing at all is sent for this long (the client sees no head).
  std::chrono::milliseconds delay_head{0};
  // When set: the head and the first half of the body are sent, then the reply stalls for
  // this long and the connection is dropped.
  std::optional<std::chrono::milliseconds> stall_body;
};

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::multimap<std::string, std::string> headers;  // names as sent
  // The first value of the header `name` (case-insensitive), or "".
  std::string header(const std::string& name) const;
};

struct MockOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: an ephemeral port
  // Defaults: the test certificate and key of this build.
  std::string cert_file;
  std::string key_file;
};

class MockSigninService {
 public:
  using Handler = std::function<MockReply(const ReceivedRequest&)>;

  explicit MockSigninService(MockOptions options = {});
  ~MockSigninService();
  MockSigninService(const MockSigninService&) = delete;
  MockSigninService& operator=(const MockSigninService&) = delete;

  // False when the server could not be set up (certificate, port).
  bool running() const;
  int port() const;
  // "https://127.0.0.1:<port>".
  std::string base_address() const;

  // The reply to every POST of `path` from now on; unknown paths answer 404 with "{}".
  void set_reply(const std::string& path, MockReply reply);
  void set_handler(const std::string& path, Handler handler);

  std::vector<ReceivedRequest> requests() const;
  std::vector<ReceivedRequest> requests_to(const std::string& path) const;
  void clear_requests();

  // The CA that signed the server certificate, for SSL_CERT_FILE.
  static std::string ca_file();
  static std::string default_cert_file();
  static std::string default_key_file();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Canned replies of the service.
MockReply json_reply(std::string body, int status = 200);
MockReply ticket_reply(const std::string& ticket);
MockReply session_reply(const std::string& user_id, const std::string& token,
                        const std::string& refresh_token);
MockReply refresh_reply(const std::string& token, const std::string& refresh_token);

}  // namespace orvak::test
