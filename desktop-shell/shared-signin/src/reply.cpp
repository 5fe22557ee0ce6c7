#include "orvak/signin/net.hpp"

namespace orvak::signin {
namespace {

// Zeroes every string of a parsed reply before it is freed; replies carry tokens.
void wipe_strings(nlohmann::json& value) {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    wipe_bytes(text.data(), text.size());
  } else if (value.is_structured()) {
    for (auto& item : value) wipe_strings(item);
  }
}

}  // namespace

std::string_view net_error_name(NetError error) {
  switch (error) {
    case NetError::refused:
      return "refused";
    case NetError::unavailable:
      return "unavailable";
    case NetError::bad_reply:
      return "bad reply";
  }
  return "unavailable";
}

ReplyJson::~ReplyJson() {
  wipe_strings(value_);
}

std::expected<ReplyJson, NetError> read_json_reply(HttpResponse response) {
  if (response.status == 401 || response.status == 403) return std::unexpected(NetError::refused);
  if (response.status < 200 || response.status > 299) return std::unexpected(NetError::unavailable);
  if (!response.body_complete) return std::unexpected(NetError::bad_reply);
  auto value = nlohmann::json::parse(response.body.view(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::unexpected(NetError::bad_reply);
  return ReplyJson(std::move(value));
}

}  // namespace orvak::signin
