// The basic URL parser: a state machine over the input's bytes. Every decision is made on
// ASCII code points and every non-ASCII byte is percent-encoded or handed to the host parser
// whole, so walking UTF-8 bytes gives the same result as walking code points.
#include "parser.hpp"

#include <string>

#include "fast_path.hpp"
#include "host.hpp"
#include "orvak/url/url.hpp"
#include "parser_state.hpp"
#include "percent_encode.hpp"
#include "record.hpp"
#include "scheme.hpp"
#include "utf8.hpp"

namespace orvak::url {
namespace {

using detail::EncodeSet;
using detail::State;

constexpr int eof = -1;

// Strips leading and trailing C0 controls and spaces, and removes every tab and newline.
std::string preprocess(std::string_view input) {
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) {
    input.remove_prefix(1);
  }
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) {
    input.remove_suffix(1);
  }
  std::string out;
  out.reserve(input.size());
  for (const char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  if (!detail::is_valid_utf8(out)) out = detail::to_valid_utf8(out);
  return out;
}

class Parser {
 public:
  Parser(std::string input, const UrlRecord* base) : input_(std::move(input)), base_(base) {}

  std::expected<UrlRecord, ParseError> run() {
    const auto size = static_cast<std::ptrdiff_t>(input_.size());
    for (;; ++pointer_) {
      const int c = pointer_ < size ? static_cast<unsigned char>(input_[pointer_]) : eof;
      if (auto error = step(c)) return std::unexpected(ParseError{std::move(*error)});
      if (pointer_ >= size) break;
    }
    return std::move(url_);
  }

 private:
  using Error = std::optional<std::string>;

  bool remaining_starts_with(char ch) const {
    const auto next = static_cast<std::size_t>(pointer_ + 1);
    return next < input_.size() && input_[next] == ch;
  }
  std::string_view from_pointer() const {
    return std::string_view(input_).substr(static_cast<std::size_t>(pointer_));
  }
  bool special() const { return special_; }
  void set_scheme(std::string scheme) {
    url_.scheme = std::move(scheme);
    special_ = detail::is_special_scheme(url_.scheme);
  }
  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.host_kind = base_->host_kind;
    url_.port = base_->port;
  }
  Error set_host(std::string_view text) {
    auto host = detail::parse_host(text, !special());
    if (!host) return std::move(host.error());
    url_.host = std::move(host->text);
    url_.host_kind = host->kind;
    return std::nullopt;
  }
  void start_query(State next = State::query) {
    url_.query = std::string();
    state_ = next;
  }
  void start_fragment() {
    url_.fragment = std::string();
    state_ = State::fragment;
  }

  Error step(int c);

  std::string input_;
  const UrlRecord* base_;
  UrlRecord url_;
  State state_ = State::scheme_start;
  std::string buffer_;
  bool special_ = false;
  bool at_sign_seen_ = false, inside_brackets_ = false, password_token_seen_ = false;
  std::ptrdiff_t pointer_ = 0;
};

Parser::Error Parser::step(int c) {
  const bool slash = c == '/' || (special() && c == '\\');
  switch (state_) {
    case State::scheme_start:
      // "If c is an ASCII alpha, append c, lowercased, to buffer, and set state to scheme state."
      if (detail::is_ascii_alpha(c)) {
        buffer_ += detail::ascii_lower(static_cast<char>(c));
        state_ = State::scheme;
      } else {
        // "Otherwise, if state override is not given, set state to no scheme state and
        // decrease pointer by 1."
        state_ = State::no_scheme;
        --pointer_;
      }
      break;

    case State::scheme:
      // "If c is an ASCII alphanumeric, U+002B (+), U+002D (-), or U+002E (.), append c,
      // lowercased, to buffer."
      if (detail::is_ascii_alnum(c) || c == '+' || c == '-' || c == '.') {
        buffer_ += detail::ascii_lower(static_cast<char>(c));
      } else if (c == ':') {
        // "Otherwise, if c is U+003A (:)": set url's scheme to buffer.
        set_scheme(std::move(buffer_));
        buffer_.clear();
        if (url_.scheme == "file") {
          // "If url's scheme is "file", set state to file state."
          state_ = State::file;
        } else if (special() && base_ && base_->scheme == url_.scheme) {
          // "Otherwise, if url is special, base is non-null, and base's scheme is url's scheme"
          state_ = State::special_relative_or_authority;
        } else if (special()) {
          // "Otherwise, if url is special, set state to special authority slashes state."
          state_ = State::special_authority_slashes;
        } else if (remaining_starts_with('/')) {
          // "Otherwise, if remaining starts with an U+002F (/), set state to path or
          // authority state and increase pointer by 1."
          state_ = State::path_or_authority;
          ++pointer_;
        } else {
          // "Otherwise, set url's path to the empty string and set state to opaque path state."
          url_.opaque_path = true;
          url_.path.clear();
          state_ = State::opaque_path;
        }
      } else {
        // "Otherwise, if state override is not given, set buffer to the empty string, state
        // to no scheme state, and start over (from the first code point in input)."
        buffer_.clear();
        state_ = State::no_scheme;
        pointer_ = -1;
      }
      break;

    case State::no_scheme:
      // "If base is null, or base has an opaque path and c is not U+0023 (#), return failure."
      if (!base_ || (base_->opaque_path && c != '#')) {
        return "relative URL without a usable base";
      }
      if (base_->opaque_path && c == '#') {
        // "Otherwise, if base has an opaque path and c is U+0023 (#)": copy scheme, path and
        // query from base and set state to fragment state.
        set_scheme(base_->scheme);
        url_.path = base_->path;
        url_.opaque_path = true;
        url_.query = base_->query;
        start_fragment();
      } else if (base_->scheme != "file") {
        // "Otherwise, if base's scheme is not "file", set state to relative state and
        // decrease pointer by 1."
        state_ = State::relative;
        --pointer_;
      } else {
        // "Otherwise, set state to file state and decrease pointer by 1."
        state_ = State::file;
        --pointer_;
      }
      break;

    case State::special_relative_or_authority:
      // "If c is U+002F (/) and remaining starts with U+002F (/), then set state to special
      // authority ignore slashes state and increase pointer by 1."
      if (c == '/' && remaining_starts_with('/')) {
        state_ = State::special_authority_ignore_slashes;
        ++pointer_;
      } else {
        // "Otherwise, set state to relative state and decrease pointer by 1."
        state_ = State::relative;
        --pointer_;
      }
      break;

    case State::path_or_authority:
      // "If c is U+002F (/), then set state to authority state."
      if (c == '/') {
        state_ = State::authority;
      } else {
        // "Otherwise, set state to path state, and decrease pointer by 1."
        state_ = State::path;
        --pointer_;
      }
      break;

    case State::relative:
      // "Set url's scheme to base's scheme."
      set_scheme(base_->scheme);
      if (c == '/' || (special() && c == '\\')) {
        // "If c is U+002F (/)" or "url is special and c is U+005C (\)": relative slash state.
        state_ = State::relative_slash;
      } else {
        // "Otherwise": copy user name, password, host, port, path and query from base.
        copy_authority_from_base();
        url_.path = base_->path;
        url_.query = base_->query;
        if (c == '?') {
          // "If c is U+003F (?), then set url's query to the empty string, and state to
          // query state."
          start_query();
        } else if (c == '#') {
          // "Otherwise, if c is U+0023 (#), set url's fragment to the empty string and state
          // to fragment state."
          start_fragment();
        } else if (c != eof) {
          // "Otherwise, if c is not the EOF code point": set url's query to null, shorten
          // url's path, set state to path state and decrease pointer by 1.
          url_.query.reset();
          url_.shorten_path();
          state_ = State::path;
          --pointer_;
        }
      }
      break;

    case State::relative_slash:
      if (special() && (c == '/' || c == '\\')) {
        // "If url is special and c is U+002F (/) or U+005C (\)": special authority ignore
        // slashes state.
        state_ = State::special_authority_ignore_slashes;
      } else if (c == '/') {
        // "Otherwise, if c is U+002F (/), then set state to authority state."
        state_ = State::authority;
      } else {
        // "Otherwise, set url's username to base's username, ... url's port to base's port,
        // state to path state, and then, decrease pointer by 1."
        copy_authority_from_base();
        state_ = State::path;
        --pointer_;
      }
      break;

    case State::special_authority_slashes:
      // "If c is U+002F (/) and remaining starts with U+002F (/), then set state to special
      // authority ignore slashes state and increase pointer by 1."
      if (c == '/' && remaining_starts_with('/')) {
        ++pointer_;
      } else {
        // "Otherwise, validation error, set state to special authority ignore slashes state
        // and decrease pointer by 1."
        --pointer_;
      }
      state_ = State::special_authority_ignore_slashes;
      break;

    case State::special_authority_ignore_slashes:
      // "If c is neither U+002F (/) nor U+005C (\), then set state to authority state and
      // decrease pointer by 1." Otherwise: validation error, the slash is skipped.
      if (c != '/' && c != '\\') {
        state_ = State::authority;
        --pointer_;
      }
      break;

    case State::authority:
      if (c == '@') {
        // "If c is U+0040 (@)": "If atSignSeen is true, then prepend "%40" to buffer."
        if (at_sign_seen_) buffer_.insert(0, "%40");
        at_sign_seen_ = true;
        // "For each codePoint in buffer": the first ":" separates the password.
        for (const char ch : buffer_) {
          if (ch == ':' && !password_token_seen_) {
            password_token_seen_ = true;
            continue;
          }
          detail::append_encoded(password_token_seen_ ? url_.password : url_.username,
                                 static_cast<unsigned char>(ch), EncodeSet::userinfo);
        }
        buffer_.clear();
      } else if (c == eof || slash || c == '?' || c == '#') {
        // "If atSignSeen is true and buffer is the empty string, host-missing validation
        // error, return failure."
        if (at_sign_seen_ && buffer_.empty()) return "credentials without a host";
        // "Decrease pointer by buffer's code point length + 1, set buffer to the empty
        // string, and set state to host state."
        pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
        buffer_.clear();
        state_ = State::host;
      } else {
        // "Otherwise, append c to buffer."
        buffer_ += static_cast<char>(c);
      }
      break;

    case State::host:
      if (c == ':' && !inside_brackets_) {
        // "Otherwise, if c is U+003A (:) and insideBrackets is false": "If buffer is the
        // empty string, host-missing validation error, return failure."
        if (buffer_.empty()) return "port without a host";
        // "Let host be the result of host parsing buffer with url is not special."
        if (auto error = set_host(buffer_)) return error;
        buffer_.clear();
        state_ = State::port;
      } else if (c == eof || slash || c == '?' || c == '#') {
        // "Otherwise, if one of the following is true: c is the EOF code point, U+002F (/),
        // U+003F (?), or U+0023 (#); url is special and c is U+005C (\)": decrease pointer.
        --pointer_;
        // "If url is special and buffer is the empty string, host-missing validation error,
        // return failure."
        if (special() && buffer_.empty()) return "missing host";
        if (auto error = set_host(buffer_)) return error;
        buffer_.clear();
        state_ = State::path_start;
      } else {
        // "If c is U+005B ([), then set insideBrackets to true. If c is U+005D (]), then set
        // insideBrackets to false. Append c to buffer."
        if (c == '[') inside_brackets_ = true;
        if (c == ']') inside_brackets_ = false;
        buffer_ += static_cast<char>(c);
      }
      break;

    case State::port:
      if (detail::is_ascii_digit(c)) {
        // "If c is an ASCII digit, append c to buffer."
        buffer_ += static_cast<char>(c);
      } else if (c == eof || slash || c == '?' || c == '#') {
        // "If buffer is not the empty string": "Let port be the mathematical integer value
        // that is represented by buffer in radix-10 using ASCII digits for digits with
        // values 0 through 9."
        if (!buffer_.empty()) {
          std::uint32_t port = 0;
          for (const char d : buffer_) {
            port = port * 10 + static_cast<std::uint32_t>(d - '0');
            // "If port is greater than 2^16 − 1, port-out-of-range validation error, return
            // failure."
            if (port > 65535) return "port out of range";
          }
          // "Set url's port to null, if port is url's scheme's default port; otherwise to port."
          const auto value = static_cast<std::uint16_t>(port);
          if (detail::default_port(url_.scheme) == value) {
            url_.port.reset();
          } else {
            url_.port = value;
          }
          buffer_.clear();
        }
        // "Set state to path start state and decrease pointer by 1."
        state_ = State::path_start;
        --pointer_;
      } else {
        // "Otherwise, port-invalid validation error, return failure."
        return "invalid port";
      }
      break;

    case State::file:
      // "Set url's scheme to "file". Set url's host to the empty string."
      set_scheme("file");
      url_.host = std::string();
      url_.host_kind = HostKind::empty;
      if (c == '/' || c == '\\') {
        // "If c is U+002F (/) or U+005C (\)": set state to file slash state.
        state_ = State::file_slash;
      } else if (base_ && base_->scheme == "file") {
        // "Otherwise, if base is non-null and base's scheme is "file"": copy host, path and
        // query from base.
        url_.host = base_->host;
        url_.host_kind = base_->host_kind;
        url_.path = base_->path;
        url_.query = base_->query;
        if (c == '?') {
          start_query();
        } else if (c == '#') {
          start_fragment();
        } else if (c != eof) {
          // "Set url's query to null. If the code point substring from pointer to the end of
          // input does not start with a Windows drive letter, then shorten url's path.
          // Otherwise: set url's path to « »."
          url_.query.reset();
          if (!starts_with_windows_drive_letter(from_pointer())) {
            url_.shorten_path();
          } else {
            url_.path.clear();
          }
          state_ = State::path;
          --pointer_;
        }
      } else {
        // "Otherwise, set state to path state, and decrease pointer by 1."
        state_ = State::path;
        --pointer_;
      }
      break;

    case State::file_slash:
      if (c == '/' || c == '\\') {
        // "If c is U+002F (/) or U+005C (\)": set state to file host state.
        state_ = State::file_host;
      } else {
        // "If base is non-null and base's scheme is "file"": "Set url's host to base's host."
        if (base_ && base_->scheme == "file") {
          url_.host = base_->host;
          url_.host_kind = base_->host_kind;
          // "If the code point substring from pointer to the end of input does not start with
          // a Windows drive letter and base's path[0] is a normalized Windows drive letter,
          // then append base's path[0] to url's path."
          if (!starts_with_windows_drive_letter(from_pointer()) && !base_->path_empty() &&
              is_normalized_windows_drive_letter(base_->first_segment())) {
            url_.append_segment(base_->first_segment());
          }
        }
        // "Set state to path state, and decrease pointer by 1."
        state_ = State::path;
        --pointer_;
      }
      break;

    case State::file_host:
      // "If c is the EOF code point, U+002F (/), U+005C (\), U+003F (?), or U+0023 (#), then
      // decrease pointer by 1 and then":
      if (c == eof || c == '/' || c == '\\' || c == '?' || c == '#') {
        --pointer_;
        if (is_windows_drive_letter(buffer_)) {
          // "If state override is not given and buffer is a Windows drive letter, file-invalid-
          // Windows-drive-letter-host validation error, set state to path state." The buffer
          // stays: the path state takes it as the first segment.
          state_ = State::path;
        } else if (buffer_.empty()) {
          // "Otherwise, if buffer is the empty string": url's host is the empty string and
          // state is path start state.
          url_.host = std::string();
          url_.host_kind = HostKind::empty;
          state_ = State::path_start;
        } else {
          // "Let host be the result of host parsing buffer with url is not special." "If host
          // is "localhost", then set host to the empty string."
          if (auto error = set_host(buffer_)) return error;
          if (url_.host == "localhost") {
            url_.host = std::string();
            url_.host_kind = HostKind::empty;
          }
          buffer_.clear();
          state_ = State::path_start;
        }
      } else {
        // "Otherwise, append c to buffer."
        buffer_ += static_cast<char>(c);
      }
      break;

    case State::path_start:
      if (special()) {
        // "If url is special": "Set state to path state. If c is neither U+002F (/) nor
        // U+005C (\), then decrease pointer by 1."
        state_ = State::path;
        if (c != '/' && c != '\\') --pointer_;
      } else if (c == '?') {
        // "Otherwise, if state override is not given and c is U+003F (?)": query state.
        start_query();
      } else if (c == '#') {
        // "Otherwise, if state override is not given and c is U+0023 (#)": fragment state.
        start_fragment();
      } else if (c != eof) {
        // "Otherwise, if c is not the EOF code point": "Set state to path state. If c is not
        // U+002F (/), then decrease pointer by 1."
        state_ = State::path;
        if (c != '/') --pointer_;
      }
      break;

    case State::path:
      // "If one of the following is true: c is the EOF code point or U+002F (/); url is
      // special and c is U+005C (\); state override is not given and c is U+003F (?) or
      // U+0023 (#)":
      if (c == eof || slash || c == '?' || c == '#') {
        if (is_double_dot_segment(buffer_)) {
          // "If buffer is a double-dot URL path segment, then": "Shorten url's path." "If
          // neither c is U+002F (/), nor url is special and c is U+005C (\), append the
          // empty string to url's path."
          url_.shorten_path();
          if (!slash) url_.append_segment("");
        } else if (is_single_dot_segment(buffer_) && !slash) {
          // "Otherwise, if buffer is a single-dot URL path segment and if neither c is U+002F
          // (/), nor url is special and c is U+005C (\), append the empty string to url's path."
          url_.append_segment("");
        } else if (!is_single_dot_segment(buffer_)) {
          // "Otherwise, if buffer is not a single-dot URL path segment": "If url's scheme is
          // "file", url's path is empty, and buffer is a Windows drive letter, then replace
          // the second code point in buffer with U+003A (:)." "Append buffer to url's path."
          if (url_.scheme == "file" && url_.path_empty() && is_windows_drive_letter(buffer_)) {
            buffer_[1] = ':';
          }
          url_.append_segment(buffer_);
        }
        // "Set buffer to the empty string."
        buffer_.clear();
        // "If c is U+003F (?), then set url's query to the empty string and state to query
        // state." "If c is U+0023 (#), then set url's fragment to the empty string and state
        // to fragment state."
        if (c == '?') start_query();
        if (c == '#') start_fragment();
      } else {
        // "Otherwise": "UTF-8 percent-encode c using the path percent-encode set and append
        // the result to buffer."
        detail::append_encoded(buffer_, static_cast<unsigned char>(c), EncodeSet::path);
      }
      break;

    case State::opaque_path:
      if (c == '?') {
        // "If c is U+003F (?), then set url's query to the empty string and state to query
        // state."
        start_query();
      } else if (c == '#') {
        // "Otherwise, if c is U+0023 (#), then set url's fragment to the empty string and
        // state to fragment state."
        start_fragment();
      } else if (c == ' ') {
        // "Otherwise, if c is U+0020 SPACE": "If remaining starts with U+003F (?) or U+0023
        // (#), then append "%20" to url's path." "Otherwise, append U+0020 SPACE to url's path."
        url_.path += remaining_starts_with('?') || remaining_starts_with('#') ? "%20" : " ";
      } else if (c != eof) {
        // "Otherwise, if c is not the EOF code point": "UTF-8 percent-encode c using the C0
        // control percent-encode set and append the result to url's path."
        detail::append_encoded(url_.path, static_cast<unsigned char>(c), EncodeSet::c0_control);
      }
      break;

    case State::query:
      if (c == '#' || c == eof) {
        // "If one of the following is true: state override is not given and c is U+0023 (#);
        // c is the EOF code point": the buffer was percent-encoded as it came (UTF-8 output
        // encoding), so only the state changes. "If c is U+0023 (#), then set url's fragment
        // to the empty string and state to fragment state."
        if (c == '#') start_fragment();
      } else {
        // "Otherwise, if c is not the EOF code point": "Append c to buffer." Encoded with the
        // special-query set when url is special, the query set otherwise.
        detail::append_encoded(*url_.query, static_cast<unsigned char>(c),
                               special() ? EncodeSet::special_query : EncodeSet::query);
      }
      break;

    case State::fragment:
      // "If c is not the EOF code point": "UTF-8 percent-encode c using the fragment
      // percent-encode set and append the result to url's fragment."
      if (c != eof) {
        detail::append_encoded(*url_.fragment, static_cast<unsigned char>(c), EncodeSet::fragment);
      }
      break;
  }
  return std::nullopt;
}

}  // namespace

std::expected<Url, ParseError> detail::parse_with_state_machine(std::string_view input,
                                                                const Url* base) {
  std::optional<UrlRecord> base_record;
  if (base) base_record = UrlBuilder::record(*base);
  Parser parser(preprocess(input), base_record ? &*base_record : nullptr);
  auto record = parser.run();
  if (!record) return std::unexpected(std::move(record.error()));
  return UrlBuilder::build(*record);
}

std::expected<Url, ParseError> parse(std::string_view input, const Url* base) {
  if (auto url = FastPath::parse(input)) return std::move(*url);
  return detail::parse_with_state_machine(input, base);
}

}  // namespace orvak::url
