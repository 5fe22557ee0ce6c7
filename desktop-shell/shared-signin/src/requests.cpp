// The four requests of the sign-in service. Bodies are written by hand so that their members
// stand in byte order of their names, as the service's other clients send them.
#include "json_text.hpp"
#include "orvak/signin/net.hpp"

namespace orvak::signin {
namespace {

using json = nlohmann::json;

// The string member `name` of an object reply, or nullptr.
const std::string* string_member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

SecretString one_member_body(std::string_view name, std::string_view value) {
  SecretString body;
  body.reserve(value.size() + name.size() + 8);
  body.append('{');
  append_json_string(body, name);
  body.append(':');
  append_json_string(body, value);
  body.append('}');
  return body;
}

std::expected<ReplyJson, NetError> post_and_read(HttpClient& client, std::string_view path,
                                                 const SecretString& body,
                                                 const std::vector<HttpHeader>& headers = {}) {
  auto response = client.post_json(path, body.view(), headers);
  if (!response) return std::unexpected(response.error());
  return read_json_reply(std::move(*response));
}

}  // namespace

std::expected<SessionGrant, NetError> exchange_ticket_for_session(HttpClient& client,
                                                                  std::string_view ticket) {
  const auto reply =
      post_and_read(client, "/api/sso/client-session", one_member_body("ticket", ticket));
  if (!reply) return std::unexpected(reply.error());
  const json& v = reply->value();
  const std::string* id =
      v.is_object() && v.contains("user") ? string_member(v["user"], "id") : nullptr;
  const std::string* token = string_member(v, "token");
  const std::string* refresh = string_member(v, "refreshToken");
  if (id == nullptr || id->empty() || token == nullptr || refresh == nullptr) {
    return std::unexpected(NetError::bad_reply);
  }
  return SessionGrant{*id, SecretString(*token), SecretString(*refresh)};
}

std::expected<SecretString, NetError> mint_ticket(HttpClient& client,
                                                  std::string_view access_token) {
  SecretString authorization("Bearer ");
  authorization.append(access_token);
  const std::vector<HttpHeader> headers = {{"Authorization", authorization.view()}};
  const auto reply = post_and_read(client, "/api/sso/ticket",
                                   SecretString(R"({"panel":"tolo-desktop"})"), headers);
  if (!reply) return std::unexpected(reply.error());
  const std::string* ticket = string_member(reply->value(), "ticket");
  if (ticket == nullptr || ticket->size() < 16) return std::unexpected(NetError::bad_reply);
  return SecretString(*ticket);
}

std::expected<RefreshGrant, NetError> send_refresh_request(HttpClient& client,
                                                           std::string_view refresh_token) {
  const auto reply =
      post_and_read(client, "/api/auth/refresh", one_member_body("refreshToken", refresh_token));
  if (!reply) return std::unexpected(reply.error());
  const std::string* token = string_member(reply->value(), "token");
  const std::string* refresh = string_member(reply->value(), "refreshToken");
  if (token == nullptr || refresh == nullptr) return std::unexpected(NetError::bad_reply);
  return RefreshGrant{SecretString(*token), SecretString(*refresh)};
}

void send_logout_request(HttpClient& client, std::string_view refresh_token) {
  SecretString body(R"({"everywhere":true,"refreshToken":)");
  append_json_string(body, refresh_token);
  body.append('}');
  // The sign-out goes on whatever the service answers, so the reply is not read.
  [[maybe_unused]] const auto ignored =
      client.post_json("/api/auth/logout", body.view(), {}, HttpClient::Body::drop);
}

}  // namespace orvak::signin
