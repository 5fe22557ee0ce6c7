#include "speech/speak_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "orvak/app/text.hpp"

namespace orvak::app::speech {

namespace {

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
    // A byte that starts no well-formed sequence counts as one character of its own.
    if (!decode_utf8(text, pos)) ++pos;
  }
  return text.substr(0, pos);
}

bool is_blank(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = decode_utf8(text, pos);
    if (!c || !is_unicode_white_space(*c)) return false;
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
