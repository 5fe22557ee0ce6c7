// The states of the basic URL parser, in the order the standard lists them.
#pragma once

#include <cstdint>

namespace orvak::url::detail {

enum class State : std::uint8_t {
  // "If c is an ASCII alpha, append c, lowercased, to buffer"
  scheme_start,
  // "If c is an ASCII alphanumeric, U+002B (+), U+002D (-), or U+002E (.)"
  scheme,
  // "If base is null, or base has an opaque path and c is not U+0023 (#)"
  no_scheme,
  // "If c is U+002F (/) and remaining starts with U+002F (/)"
  special_relative_or_authority,
  // "If c is U+002F (/), then set state to authority state"
  path_or_authority,
  // "Set url's scheme to base's scheme"
  relative,
  // "If url is special and c is U+002F (/) or U+005C (\)"
  relative_slash,
  // "If c is U+002F (/) and remaining starts with U+002F (/)"
  special_authority_slashes,
  // "If c is neither U+002F (/) nor U+005C (\)"
  special_authority_ignore_slashes,
  // "If c is U+0040 (@)" ... "Otherwise, append c to buffer"
  authority,
  // "If c is U+003A (:) and insideBrackets is false"
  host,
  // "If c is an ASCII digit, append c to buffer"
  port,
  // "Set url's scheme to "file". Set url's host to the empty string"
  file,
  // "If c is U+002F (/) or U+005C (\), then set state to file host state"
  file_slash,
  // "If c is the EOF code point, U+002F (/), U+005C (\), U+003F (?), or U+0023 (#)"
  file_host,
  // "If url is special": set state to path state
  path_start,
  // "If c is the EOF code point or U+002F (/)" ... "otherwise percent-encode"
  path,
  // "If c is U+003F (?), set url's query to the empty string"
  opaque_path,
  // "If c is U+0023 (#) or the EOF code point"
  query,
  // "If c is not the EOF code point, UTF-8 percent-encode c"
  fragment,
};

}  // namespace orvak::url::detail
