#include "orvak/app/locale.hpp"

#include <glib.h>

#include <array>
#include <memory>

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
    const std::string_view part = language_part(**value, "_.-@");
    // Full Unicode lower-casing: a part can change its length in bytes when lowered.
    const std::unique_ptr<char, decltype(&g_free)> lowered(
        g_utf8_strdown(part.data(), static_cast<gssize>(part.size())), &g_free);
    const std::string_view result(lowered.get());
    if (result.size() == 2) return std::string(result);
  }
  return {};
}

}  // namespace orvak::app
