#include "orvak/app/locale.hpp"

#include <glib.h>

#include <array>

#include "orvak/app/text.hpp"

namespace orvak::app {

LocaleEnv LocaleEnv::from_environment() {
  return LocaleEnv{
      .language = read_env_utf8("LANGUAGE"),
      .lc_all = read_env_utf8("LC_ALL"),
      .lc_messages = read_env_utf8("LC_MESSAGES"),
      .lang = read_env_utf8("LANG"),
  };
}

namespace {

std::string_view language_part(std::string_view text, std::string_view cuts) {
  return text.substr(0, text.find_first_of(cuts));
}

// The trimmed value of the first of LC_ALL, LC_MESSAGES, LANG that is not blank.
std::optional<std::string_view> title_locale(const LocaleEnv& env) {
  for (const auto* value : {&env.lc_all, &env.lc_messages, &env.lang}) {
    if (!*value) continue;
    const std::string_view trimmed = trim_white_space(**value);
    if (!trimmed.empty()) return trimmed;
  }
  return std::nullopt;
}

bool is_plain_locale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// The first piece of LANGUAGE's list that is not blank.
std::optional<std::string_view> first_language(const LocaleEnv& env) {
  if (!env.language) return std::nullopt;
  std::string_view rest = trim_white_space(*env.language);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view piece = trim_white_space(rest.substr(0, colon));
    if (!piece.empty()) return piece;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

// Unicode lower-casing that is the same in every locale: g_utf8_strdown follows LC_CTYPE, which
// GTK has set by the time setup runs, and under a Turkish locale turns "I" into a dotless "ı"
// (two bytes). Letter by letter with the locale-free table, plus the one unconditional
// multi-letter mapping, U+0130 to "i" and a combining dot above. A capital sigma at the end of
// a word lowers to "σ" here, not "ς": same length, and a final sigma cannot stand in a
// two-byte part anyway.
std::string lower_case_in_any_locale(std::string_view text) {
  std::string lowered;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto c = decode_utf8(text, pos);
    if (!c) break;  // the variables are valid UTF-8 by the time they get here
    if (*c == U'\u0130') {
      lowered += "i\xCC\x87";
      continue;
    }
    char bytes[6];
    const gint length = g_unichar_to_utf8(g_unichar_tolower(*c), bytes);
    lowered.append(bytes, static_cast<std::size_t>(length));
  }
  return lowered;
}

}  // namespace

bool is_persian_locale(std::string_view text) {
  std::string part(language_part(trim_white_space(text), "-.@_"));
  for (char& c : part) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  constexpr std::array<std::string_view, 5> codes{"fa", "fas", "per", "pes", "prs"};
  for (const auto code : codes) {
    if (part == code) return true;
  }
  return false;
}

std::string window_title_for_locale(const LocaleEnv& env) {
  const auto locale = title_locale(env);
  if (!locale || is_plain_locale(*locale)) return std::string(latin_title);
  const std::string_view tested = first_language(env).value_or(*locale);
  return std::string(is_persian_locale(tested) ? persian_title : latin_title);
}

std::string window_title_for_locale() {
  return window_title_for_locale(LocaleEnv::from_environment());
}

std::string boot_language(const LocaleEnv& env) {
  for (const auto* value : {&env.lc_all, &env.lc_messages, &env.lang}) {
    if (!*value) continue;
    // A part can change its length in bytes when lowered: the length counts afterwards.
    std::string lowered = lower_case_in_any_locale(language_part(**value, "_.-@"));
    if (lowered.size() == 2) return lowered;
  }
  return {};
}

}  // namespace orvak::app
