// The blocking client of the platform's sign-in service: four POST requests with JSON bodies,
// the reading of their replies, and the failure kinds that callers map to their own codes.
// Nothing here logs; a request's own error (library message, refused reply body) is dropped.
#pragma once

#include <chrono>
#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvak/signin/secret_string.hpp"

namespace orvak::signin {

enum class NetError {
  refused,      // the service answered 401 or 403
  unavailable,  // no reply head in time, a status outside 2xx, or the request could not be built
  bad_reply,    // a 2xx reply whose body was incomplete, not JSON, or lacked a needed member
};

struct HttpClientSettings {
  std::optional<std::string> user_agent;
  std::chrono::milliseconds connect_timeout;
  // From sending until the reply head has arrived; 0 for none.
  std::chrono::milliseconds head_timeout;
  // From the reply head until the body is complete; 0 for none.
  std::chrono::milliseconds body_timeout;
  // For the whole request; 0 for none.
  std::chrono::milliseconds total_timeout;
};

// "OrvakDesktop-Signin/0.1.0", 4 s to connect, 8 s to the head, 8 s more for the body.
HttpClientSettings signin_client_settings();
// The client's plain defaults: no user agent of our own, 30 s for everything.
HttpClientSettings fallback_client_settings();

// A reply whose head arrived. The body is what was read of it.
struct HttpResponse {
  long status = 0;
  SecretString body;
  bool body_complete = false;
};

struct HttpHeader {
  std::string_view name;
  std::string_view value;
};

// One blocking client; not shared between threads. Requests go to the base address followed
// directly by the request's path.
class HttpClient {
 public:
  HttpClient(std::string base_address, const HttpClientSettings& settings);
  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) noexcept;
  ~HttpClient();

  const std::string& base_address() const { return base_; }
  // The settings in force (the fallback's when the requested ones could not be applied); the
  // requested ones until the first request.
  const HttpClientSettings& settings() const { return settings_; }
  // Opens the HTTP library and the client's handles, once, at the first request or here: most
  // starts send none, and the library's load would stand in the way of the window's.
  bool usable();

  enum class Body { read, drop };
  // POSTs `json_body` as "application/json". Fails with unavailable when no reply head came.
  // With Body::drop the reply is not read beyond its head.
  std::expected<HttpResponse, NetError> post_json(std::string_view path, std::string_view json_body,
                                                  const std::vector<HttpHeader>& headers = {},
                                                  Body body = Body::read);

  struct Handles;
  // The certificate authorities the environment names (SSL_CERT_FILE, SSL_CERT_DIR).
  struct Authorities {
    std::optional<std::string> file;
    std::optional<std::string> dir;
  };

 private:
  std::string base_;
  HttpClientSettings settings_;
  Authorities authorities_;
  std::unique_ptr<Handles> handles_;
  bool opened_ = false;
};

// The client for the built-in service base address, or for another base (tests).
HttpClient build_signin_http_client();
HttpClient build_signin_http_client(std::string base_address);

// A parsed reply; its strings are wiped when it goes, as they hold tokens.
class ReplyJson {
 public:
  explicit ReplyJson(nlohmann::json value) : value_(std::move(value)) {}
  ReplyJson(ReplyJson&&) noexcept = default;
  ReplyJson& operator=(ReplyJson&&) noexcept = default;
  ~ReplyJson();
  const nlohmann::json& value() const { return value_; }

 private:
  nlohmann::json value_;
};

// How deeply the containers of a reply may nest. The service's replies are two levels deep; a
// deeper one is a bad reply, so nothing that walks a reply can be driven by its depth.
inline constexpr std::size_t max_reply_depth = 64;

// 401/403 refused; other non-2xx unavailable; 2xx: the body as a JSON value of any kind, or
// bad reply when it is incomplete, not JSON or nested deeper than max_reply_depth.
std::expected<ReplyJson, NetError> read_json_reply(HttpResponse response);

struct SessionGrant {
  std::string user_id;
  SecretString token;
  SecretString refresh_token;
};

// POST /api/sso/client-session {"ticket": ...}.
std::expected<SessionGrant, NetError> exchange_ticket_for_session(HttpClient& client,
                                                                  std::string_view ticket);

// POST /api/sso/ticket {"panel":"tolo-desktop"} with "Authorization: Bearer <access token>".
// A token that cannot stand in a header value is never sent: unavailable.
std::expected<SecretString, NetError> mint_ticket(HttpClient& client,
                                                  std::string_view access_token);

struct RefreshGrant {
  SecretString token;
  SecretString refresh_token;
};

// POST /api/auth/refresh {"refreshToken": ...}; both reply members must be strings.
std::expected<RefreshGrant, NetError> send_refresh_request(HttpClient& client,
                                                           std::string_view refresh_token);

// POST /api/auth/logout {"everywhere":true,"refreshToken": ...}; whatever happens is ignored.
void send_logout_request(HttpClient& client, std::string_view refresh_token);

}  // namespace orvak::signin
