#include "speech/speak_run.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace orvak::app::speech {

namespace {

// Length of the well-formed UTF-8 sequence at `pos`, or 0.
std::size_t sequence_length(std::string_view text, std::size_t pos, char32_t& code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code_point = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (byte(pos + i) & 0x3F);
  }
  if (code_point < min || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Unicode White_Space.
bool is_white_space(char32_t c) {
  constexpr std::array<std::pair<char32_t, char32_t>, 10> ranges{{
      {0x09, 0x0D},
      {0x20, 0x20},
      {0x85, 0x85},
      {0xA0, 0xA0},
      {0x1680, 0x1680},
      {0x2000, 0x200A},
      {0x2028, 0x2029},
      {0x202F, 0x202F},
      {0x205F, 0x205F},
      {0x3000, 0x3000},
  }};
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// A float as a 32-bit integer: NaN is 0, values beyond the range saturate.
std::int32_t saturate_to_i32(float value) {
  if (std::isnan(value)) return 0;
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<float>(lo)) return lo;
  if (value >= static_cast<float>(hi)) return hi;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string_view first_code_points(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t seen = 0; seen < count && pos < text.size(); ++seen) {
    char32_t ignored = 0;
    pos += std::max<std::size_t>(1, sequence_length(text, pos, ignored));
  }
  return text.substr(0, pos);
}

bool is_blank(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    const std::size_t length = sequence_length(text, pos, c);
    if (length == 0 || !is_white_space(c)) return false;
    pos += length;
  }
  return true;
}

std::string rate_argument(float rate) {
  // std::clamp keeps a NaN, which the saturating conversion then takes as 0.
  const float clamped = std::clamp(rate, 0.1f, 2.0f);
  const float scaled = (clamped - 1.0f) * 100.0f;
  const std::int32_t value = std::clamp(saturate_to_i32(std::round(scaled)), -100, 100);
  return std::to_string(value);
}

std::string_view language_argument(std::string_view lang) {
  return lang.substr(0, lang.find_first_of("-_"));
}

std::optional<std::vector<std::string>> speak_arguments(std::string_view text,
                                                        std::optional<std::string_view> lang,
                                                        std::optional<float> rate) {
  const std::string_view said = first_code_points(text, text_limit_code_points);
  if (is_blank(said)) return std::nullopt;
  std::vector<std::string> args{"-r", rate_argument(rate.value_or(1.0f))};
  if (lang) {
    args.emplace_back("-l");
    args.emplace_back(language_argument(*lang));
  }
  args.emplace_back("--");
  args.emplace_back(said);
  return args;
}

}  // namespace orvak::app::speech
