// What the speech commands hand to the desktop's speech program `spd-say`: the arguments of its
// speak run, built from a page's text, language and rate.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvak::app::speech {

inline constexpr std::string_view speech_program = "spd-say";
inline constexpr std::size_t text_limit_code_points = 400;

// The first `count` code points of UTF-8 `text` (the whole text when it is shorter). A byte that
// does not start a well-formed sequence counts as one code point, so the cut never reads past
// the text and never splits a valid character.
std::string_view first_code_points(std::string_view text, std::size_t count);

// True when `text` is empty or consists only of Unicode White_Space.
bool is_blank(std::string_view text);

// spd-say's rate, -100..100, from a page's rate where 1.0 is normal speed. Computed in 32-bit
// floating point: 0.1..2.0 maps to -90..100, halves round away from zero.
std::string rate_argument(float rate);

// spd-say's language: `lang` up to its first "-" or "_" ("fa-IR" -> "fa"); may be empty.
std::string_view language_argument(std::string_view lang);

// The speak run's arguments (without the program name), or nothing when the text to say is
// blank. The text follows an end-of-options marker, so a text that begins with a hyphen is
// spoken, not parsed.
std::optional<std::vector<std::string>> speak_arguments(std::string_view text,
                                                        std::optional<std::string_view> lang,
                                                        std::optional<float> rate);

}  // namespace orvak::app::speech
