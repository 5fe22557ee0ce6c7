// The window title and the page's boot language, both chosen from the locale variables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvak::app {

// The locale variables as read from the environment; a variable that is not set or not valid
// UTF-8 is nothing.
struct LocaleEnv {
  std::optional<std::string> language = std::nullopt;     // LANGUAGE
  std::optional<std::string> lc_all = std::nullopt;       // LC_ALL
  std::optional<std::string> lc_messages = std::nullopt;  // LC_MESSAGES
  std::optional<std::string> lang = std::nullopt;         // LANG

  static LocaleEnv from_environment();
};

// "واژه‌نامهٔ": the title for a desktop that runs in Persian, kept byte for byte.
inline constexpr std::string_view persian_title =
    "\xD9\x88\xD8\xA7\xDA\x98\xD9\x87\xE2\x80\x8C\xD9\x86\xD8\xA7\xD9\x85\xD9\x87\xD9\x94";
inline constexpr std::string_view latin_title = "Dictionary";

// True when the language part of a locale or language text (before "-", ".", "@" or "_") is
// one of the Persian codes fa, fas, per, pes, prs, in any ASCII case.
bool is_persian_locale(std::string_view text);

std::string window_title_for_locale(const LocaleEnv& env);
// Reads the environment afresh.
std::string window_title_for_locale();

// The two-letter language of the first of LC_ALL, LC_MESSAGES and LANG that gives one, lower
// case; empty when none does. LANGUAGE plays no part here.
std::string boot_language(const LocaleEnv& env);

}  // namespace orvak::app
