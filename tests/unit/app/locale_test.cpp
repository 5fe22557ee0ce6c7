#include "orvak/app/locale.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <string>

namespace orvak::app {
namespace {

struct TitleCase {
  const char* name;
  LocaleEnv env;
  bool persian;
};

TEST(WindowTitle, FollowsLocaleAndLanguageList) {
  const std::string persian_lang = "fa_IR.UTF-8";
  const TitleCase cases[] = {
      {"nothing set", {}, false},
      {"only LANGUAGE fa", {.language = "fa"}, false},
      {"LANG fa_IR", {.lang = persian_lang}, true},
      {"empty LC_ALL skipped", {.lc_all = "", .lang = "fa_IR"}, true},
      {"blank LC_ALL skipped", {.lc_all = " \t", .lang = "fa_IR"}, true},
      {"LC_ALL first", {.lc_all = "en_US.UTF-8", .lang = "fa_IR"}, false},
      {"LC_MESSAGES before LANG", {.lc_messages = "fa", .lang = "en_US"}, true},
      {"C.UTF-8 ignores LANGUAGE", {.language = "fa", .lang = "C.UTF-8"}, false},
      {"POSIX ignores LANGUAGE", {.language = "fa", .lang = "POSIX"}, false},
      {"C ignores LANGUAGE", {.language = "fa", .lang = "C"}, false},
      {"lower-case c is not plain", {.language = "fa", .lang = "c"}, true},
      {"LANGUAGE fa:en wins", {.language = "fa:en", .lang = "en_US"}, true},
      {"LANGUAGE en:fa wins", {.language = "en:fa", .lang = "fa_IR"}, false},
      {"empty first piece skipped", {.language = ":fa", .lang = "en_US"}, true},
      {"blank pieces fall back to L", {.language = " : ", .lang = "fa_IR"}, true},
      {"trimmed upper case", {.lang = "  FA_ir \n"}, true},
      {"fas", {.lang = "fas"}, true},
      {"per", {.lang = "per_IR"}, true},
      {"pes", {.lang = "pes"}, true},
      {"prs_AF", {.lang = "prs_AF"}, true},
      {"far", {.lang = "far"}, false},
      {"fa1", {.lang = "fa1"}, false},
      {"persian", {.lang = "persian"}, false},
      {"fa@latin", {.lang = "fa@latin"}, true},
      {"fa-IR", {.lang = "fa-IR"}, true},
      {"_IR has no language", {.lang = "_IR"}, false},
      // No-break space is White_Space and is trimmed like a blank.
      {"unicode blank trimmed",
       {.lang = "\xC2\xA0"
                "fa\xE2\x80\x83"},
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_title_for_locale(c.env), c.persian ? persian_title : latin_title) << c.name;
  }
}

TEST(WindowTitle, PersianTitleIsExactBytes) {
  EXPECT_EQ(persian_title.size(), 21u);
  // Zero-width non-joiner after the fourth letter, hamza above at the end.
  EXPECT_EQ(persian_title.substr(8, 3), "\xE2\x80\x8C");
  EXPECT_EQ(persian_title.substr(19), "\xD9\x94");
  EXPECT_EQ(window_title_for_locale(LocaleEnv{.lang = "fa"}), persian_title);
}

TEST(WindowTitle, InvalidUtf8VariableCountsAsUnset) {
  setenv("LC_ALL", "en_US\xFF", 1);
  setenv("LANG", "fa_IR.UTF-8", 1);
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  const LocaleEnv env = LocaleEnv::from_environment();
  EXPECT_FALSE(env.lc_all.has_value());
  EXPECT_EQ(window_title_for_locale(), persian_title);
  EXPECT_EQ(boot_language(env), "fa");
  unsetenv("LC_ALL");
  unsetenv("LANG");
}

TEST(BootLanguage, FirstTwoLetterPartOfLocaleVariables) {
  const struct {
    const char* name;
    LocaleEnv env;
    std::string expected;
  } cases[] = {
      {"LANG fa_IR.UTF-8", {.lang = "fa_IR.UTF-8"}, "fa"},
      {"C is skipped, not final", {.lc_all = "C", .lang = "de_DE.UTF-8"}, "de"},
      {"three letters give nothing", {.lang = "fas_IR"}, ""},
      {"nothing set", {}, ""},
      {"LANGUAGE is not read", {.language = "fa"}, ""},
      {"upper case lowered", {.lang = "EN-us"}, "en"},
      {"at sign cuts", {.lang = "sr@latin"}, "sr"},
      {"empty LC_ALL skipped", {.lc_all = "", .lang = "pt_BR"}, "pt"},
      {"LC_MESSAGES order", {.lc_messages = "ja_JP", .lang = "ko_KR"}, "ja"},
      {"C.UTF-8 cut at dot", {.lc_all = "C.UTF-8", .lang = "it"}, "it"},
      // Lower-casing is Unicode-wide: a two-byte capital becomes its two-byte small letter.
      {"non-ASCII lowered", {.lang = "\xCE\xA9"}, "\xCF\x89"},
      // Dotted capital I lowers to three bytes, so the part no longer has two.
      {"length after lowering", {.lc_all = "\xC4\xB0", .lang = "nl"}, "nl"},
  };
  for (const auto& c : cases) EXPECT_EQ(boot_language(c.env), c.expected) << c.name;
}

// GTK sets the process locale before setup asks for the boot language. Under a Turkish LC_CTYPE
// the capital I lowers to a dotless i (two bytes), which must not cost "IT" its language.
TEST(BootLanguage, DoesNotFollowTheProcessLocale) {
  const char* folder = std::getenv("ORVAK_TEST_LOCALE_DIR");
  if (folder == nullptr) GTEST_SKIP() << "ORVAK_TEST_LOCALE_DIR names no folder for the locale";
  const std::filesystem::path made = std::filesystem::path(folder) / "tr_TR.UTF-8";
  if (!std::filesystem::exists(made / "LC_CTYPE")) {
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -i tr_TR -f UTF-8 '" + made.string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
  }
  setenv("LOCPATH", folder, 1);
  const bool turkish = std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr;
  if (!turkish) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "no Turkish locale: localedef could not make tr_TR.UTF-8 in " << folder
                 << " (it needs the source of Debian's locales package)";
  }
  // The locale is really in force: the C library lowers I the Turkish way now.
  EXPECT_EQ(std::towlower(L'I'), static_cast<std::wint_t>(0x131));
  EXPECT_EQ(boot_language({.lang = "IT_it"}), "it");
  EXPECT_EQ(boot_language({.lc_all = "\xC4\xB0", .lang = "ID"}), "id");
  std::setlocale(LC_CTYPE, "C");
  unsetenv("LOCPATH");
}

}  // namespace
}  // namespace orvak::app
