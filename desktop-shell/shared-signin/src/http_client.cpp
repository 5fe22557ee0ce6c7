#include <algorithm>
#include <cstdlib>

#include "curl_library.hpp"
#include "orvak/build_settings.hpp"
#include "orvak/signin/net.hpp"

namespace orvak::signin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A reply body beyond this is not a reply of the sign-in service; reading it would only let
// a misbehaving server fill the memory.
constexpr std::size_t max_body_bytes = 4 * 1024 * 1024;

// The library's entry points, once a client's handles exist: the library is open by then.
const CurlLibrary& curl() {
  return *curl_library();
}

std::optional<std::string> env_nonempty(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// Frees a header list after zeroing it: it may carry an access token.
void free_header_list(curl_slist* list) {
  for (curl_slist* node = list; node != nullptr; node = node->next) {
    if (node->data != nullptr) wipe_bytes(node->data, std::char_traits<char>::length(node->data));
  }
  curl().slist_free_all(list);
}

// What one transfer has seen so far; the callbacks write it.
struct Transfer {
  CURL* easy = nullptr;
  HttpClient::Body body_policy = HttpClient::Body::read;
  bool head_done = false;
  long status = 0;
  Clock::time_point head_at{};
  SecretString body;
  bool too_large = false;
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t length = size * count;
  const std::string_view line(data, length);
  // The blank line ends a head; informational heads (100 Continue) are skipped.
  if (line == "\r\n" || line == "\n") {
    long status = 0;
    curl().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) {
      t->head_done = true;
      t->status = status;
      t->head_at = Clock::now();
    }
  }
  return length;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t length = size * count;
  // A refused or failed reply is dropped unread; so is every reply the caller ignores.
  if (t->body_policy == HttpClient::Body::drop || t->status < 200 || t->status > 299) return 0;
  if (t->body.size() + length > max_body_bytes) {
    t->too_large = true;
    return 0;
  }
  t->body.append(std::string_view(data, length));
  return length;
}

bool header_value_is_safe(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

}  // namespace

struct HttpClient::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::optional<std::string> ca_file;
  std::optional<std::string> ca_dir;
  ~Handles() {
    if (easy != nullptr) curl().easy_cleanup(easy);
    if (multi != nullptr) curl().multi_cleanup(multi);
  }
};

namespace {

// Applies the options that last for the client's life; false when one is refused.
bool apply_settings(HttpClient::Handles& h, const HttpClientSettings& s) {
  CURL* e = h.easy;
  bool ok = curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  if (s.user_agent)
    ok = ok && curl().easy_setopt(e, CURLOPT_USERAGENT, s.user_agent->c_str()) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                                static_cast<long>(s.connect_timeout.count())) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_TIMEOUT_MS,
                                static_cast<long>(s.total_timeout.count())) == CURLE_OK;
  // libcurl does not read these itself; the program honours them like other TLS clients.
  if (h.ca_file) ok = ok && curl().easy_setopt(e, CURLOPT_CAINFO, h.ca_file->c_str()) == CURLE_OK;
  if (h.ca_dir) ok = ok && curl().easy_setopt(e, CURLOPT_CAPATH, h.ca_dir->c_str()) == CURLE_OK;
  return ok;
}

std::unique_ptr<HttpClient::Handles> make_handles(const HttpClientSettings& settings,
                                                 const HttpClient::Authorities& authorities) {
  if (curl_library() == nullptr) return nullptr;
  auto h = std::make_unique<HttpClient::Handles>();
  h->easy = curl().easy_init();
  h->multi = curl().multi_init();
  if (h->easy == nullptr || h->multi == nullptr) return nullptr;
  h->ca_file = authorities.file;
  h->ca_dir = authorities.dir;
  if (!apply_settings(*h, settings)) return nullptr;
  return h;
}

}  // namespace

HttpClientSettings signin_client_settings() {
  return {"OrvakDesktop-Signin/0.1.0", milliseconds(4000), milliseconds(8000), milliseconds(8000),
          milliseconds(0)};
}

HttpClientSettings fallback_client_settings() {
  return {std::nullopt, milliseconds(0), milliseconds(0), milliseconds(0), milliseconds(30000)};
}

HttpClient::HttpClient(std::string base_address, const HttpClientSettings& settings)
    : base_(std::move(base_address)),
      settings_(settings),
      // Read now, as the client is made, though the handles wait for the first request.
      authorities_{env_nonempty("SSL_CERT_FILE"), env_nonempty("SSL_CERT_DIR")} {}

bool HttpClient::usable() {
  if (handles_ || opened_) return handles_ != nullptr;
  // Once only: a client whose library or handles failed stays unusable.
  opened_ = true;
  handles_ = make_handles(settings_, authorities_);
  if (!handles_) {
    settings_ = fallback_client_settings();
    handles_ = make_handles(settings_, authorities_);
  }
  return handles_ != nullptr;
}

HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

HttpClient build_signin_http_client() {
  return HttpClient(std::string(settings::signin_service_base), signin_client_settings());
}

HttpClient build_signin_http_client(std::string base_address) {
  return HttpClient(std::move(base_address), signin_client_settings());
}

namespace {

using HeaderList = std::unique_ptr<curl_slist, decltype(&free_header_list)>;

// The request's header lines; nullopt when a value cannot stand in a header (a line break or
// another control character), so such a value never reaches the wire.
std::optional<HeaderList> make_header_list(const std::vector<HttpHeader>& headers) {
  HeaderList list(curl().slist_append(nullptr, "Content-Type: application/json"), free_header_list);
  // No "Expect: 100-continue" round trip for the larger bodies.
  auto add = [&list](const char* line) {
    curl_slist* grown = list ? curl().slist_append(list.get(), line) : nullptr;
    if (grown == nullptr) return false;
    (void)list.release();
    list.reset(grown);
    return true;
  };
  if (!add("Expect:")) return std::nullopt;
  for (const auto& header : headers) {
    if (!header_value_is_safe(header.value)) return std::nullopt;
    SecretString line(header.name);
    line.append(": ");
    line.append(header.value);
    if (!add(line.data())) return std::nullopt;
  }
  return list;
}

struct Outcome {
  bool finished = false;
  CURLcode result = CURLE_OK;
};

// Drives one transfer to its end or to the time limit of its present phase. The multi loop
// lets the head and the body have limits of their own, which one overall transfer time-out
// cannot express.
Outcome run_transfer(CURLM* multi, CURL* easy, const HttpClientSettings& settings,
                     const Transfer& t) {
  Outcome outcome;
  const auto start = Clock::now();
  for (;;) {
    int running = 0;
    if (curl().multi_perform(multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* msg = curl().multi_info_read(multi, &queued)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
        outcome.finished = true;
        outcome.result = msg->data.result;
      }
    }
    if (outcome.finished || running == 0) break;
    std::optional<Clock::time_point> deadline;
    if (!t.head_done && settings.head_timeout.count() > 0) {
      deadline = start + settings.head_timeout;
    } else if (t.head_done && settings.body_timeout.count() > 0) {
      deadline = t.head_at + settings.body_timeout;
    }
    const auto now = Clock::now();
    if (deadline && now >= *deadline) break;
    auto wait = milliseconds(1000);
    if (deadline) wait = std::min(wait, std::chrono::ceil<milliseconds>(*deadline - now));
    curl().multi_poll(multi, nullptr, 0, static_cast<int>(std::max<long>(wait.count(), 1)),
                      nullptr);
  }
  return outcome;
}

}  // namespace

std::expected<HttpResponse, NetError> HttpClient::post_json(std::string_view path,
                                                            std::string_view json_body,
                                                            const std::vector<HttpHeader>& headers,
                                                            Body body) {
  if (!usable()) return std::unexpected(NetError::unavailable);
  const auto list = make_header_list(headers);
  if (!list) return std::unexpected(NetError::unavailable);

  Transfer t;
  t.easy = handles_->easy;
  t.body_policy = body;
  const std::string url = base_ + std::string(path);
  CURL* e = handles_->easy;
  bool ok = curl().easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                static_cast<curl_off_t>(json_body.size())) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_POSTFIELDS, json_body.data()) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_HTTPHEADER, list->get()) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_HEADERDATA, &t) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body) == CURLE_OK;
  ok = ok && curl().easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
  Outcome outcome;
  if (ok && curl().multi_add_handle(handles_->multi, e) == CURLM_OK) {
    outcome = run_transfer(handles_->multi, e, settings_, t);
    curl().multi_remove_handle(handles_->multi, e);
  }
  // The body and the header list are the caller's and ours; the handle must not keep them.
  curl().easy_setopt(e, CURLOPT_POSTFIELDS, nullptr);
  curl().easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);

  if (!t.head_done) return std::unexpected(NetError::unavailable);
  HttpResponse response;
  response.status = t.status;
  response.body = std::move(t.body);
  response.body_complete = outcome.finished && outcome.result == CURLE_OK && !t.too_large;
  return response;
}

}  // namespace orvak::signin
