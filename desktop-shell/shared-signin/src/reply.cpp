#include <string>
#include <vector>

#include "orvak/signin/net.hpp"

namespace orvak::signin {
namespace {

// Zeroes every string of a parsed reply before it is freed; replies carry tokens. A list of
// values still to visit takes the place of recursion, so no depth can exhaust the stack.
void wipe_strings(nlohmann::json& root) {
  std::vector<nlohmann::json*> pending{&root};
  while (!pending.empty()) {
    nlohmann::json& value = *pending.back();
    pending.pop_back();
    if (value.is_string()) {
      auto& text = value.get_ref<std::string&>();
      wipe_bytes(text.data(), text.size());
    } else if (value.is_structured()) {
      for (auto& item : value) pending.push_back(&item);
    }
  }
}

// Builds the reply's value like the library's own parser, but zeroes the parser's text buffer
// after every string, so no token is left behind in freed memory, and stops at a container
// nested deeper than max_reply_depth.
class WipingDomBuilder {
 public:
  using json = nlohmann::json;
  explicit WipingDomBuilder(json& root) : root_(root) {}

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(json::number_integer_t value) { return put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return put(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
  bool string(json::string_t& value) {
    put(value);
    wipe_bytes(value.data(), value.size());
    return true;
  }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open_container(json::object()); }
  bool key(json::string_t& name) {
    key_ = name;
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open_container(json::array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  // Containers only ever grow at their end, and only the innermost open one grows, so the
  // pointers to the open ones stay valid.
  json* place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool open_container(json container) {
    if (open_.size() == max_reply_depth) return false;
    open_.push_back(place(std::move(container)));
    return true;
  }
  bool put(json value) {
    place(std::move(value));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> open_;
  std::string key_;
};

}  // namespace

ReplyJson::~ReplyJson() {
  wipe_strings(value_);
}

std::expected<ReplyJson, NetError> read_json_reply(HttpResponse response) {
  if (response.status == 401 || response.status == 403) return std::unexpected(NetError::refused);
  if (response.status < 200 || response.status > 299) return std::unexpected(NetError::unavailable);
  if (!response.body_complete) return std::unexpected(NetError::bad_reply);
  nlohmann::json value;
  WipingDomBuilder builder(value);
  const std::string_view body = response.body.view();
  if (!nlohmann::json::sax_parse(body.begin(), body.end(), &builder,
                                 nlohmann::json::input_format_t::json, /*strict=*/true)) {
    wipe_strings(value);
    return std::unexpected(NetError::bad_reply);
  }
  return ReplyJson(std::move(value));
}

}  // namespace orvak::signin
