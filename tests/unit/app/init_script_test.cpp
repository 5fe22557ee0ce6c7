/*
 * Checks the exact text of the generated scripts. quote_script_string turns a value into a
 * double-quoted script literal, and the two window builders put such literals into assignments
 * placed ahead of the bridge text. Values are escaped, while the bridge text is appended as it
 * stands.
 */
#include "orvak/app/init_script.hpp"

#include <gtest/gtest.h>

namespace orvak::app {
namespace {

TEST(QuoteScriptString, EscapesTable) {
  const struct {
    const char* name;
    // A std::string with an explicit length keeps an embedded NUL, where a plain pointer would end
    // the input at it.
    std::string input;
    std::string expected;
  } cases[] = {
      {"empty", "", R"("")"},
      {"plain address", "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15",
       R"("https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15")"},
      {"double quote", R"(a"b)", R"("a\"b")"},
      {"single quote stays", "a'b", R"("a'b")"},
      {"backslash", R"(a\b)", R"("a\\b")"},
      {"backslash then quote", R"(\")", R"("\\\"")"},
      {"line feed, return, tab", "a\nb\rc\td", R"("a\nb\rc\td")"},
      {"NUL", std::string("a\0b", 3), R"("a\0b")"},
      {"NUL before digit",
       std::string("a\0"
                   "1",
                   3),
       R"("a\u{0}1")"},
      {"other C0 control", "\x01\x1f", R"("\u{1}\u{1f}")"},
      {"DEL", "\x7f", R"("\u{7f}")"},
      {"C1 control", "\xC2\x85", R"("\u{85}")"},
      {"line separator", "\xE2\x80\xA8", R"("\u{2028}")"},
      {"zero-width non-joiner", "\xE2\x80\x8C", R"("\u{200c}")"},
      {"byte order mark", "\xEF\xBB\xBF", R"("\u{feff}")"},
      {"Persian letters stay", "\xD9\x88\xD8\xA7", "\"\xD9\x88\xD8\xA7\""},
      {"emoji stays", "\xF0\x9F\x93\x96", "\"\xF0\x9F\x93\x96\""},
      {"invalid byte", "a\xFF", R"("a\u{fffd}")"},
      {"truncated sequence", "\xE2\x80", R"("\u{fffd}\u{fffd}")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_script_string(c.input), c.expected) << c.name;
}

// Quotes and the backslash in the address come out escaped. No newline is added after the bridge
// text.
TEST(InitScript, MainWindowLinesThenBridgeDirectly) {
  const std::string script =
      main_window_init_script("https://app.orvak.io/x?a=\"1\"\\", "fa", "BRIDGE;GUARD");
  EXPECT_EQ(script,
            "window.__OV_PANEL_URL=\"https://app.orvak.io/x?a=\\\"1\\\"\\\\\";\n"
            "window.__OV_BOOT_LANG=\"fa\";\n"
            "BRIDGE;GUARD");
}

// Empty values still produce both assignments, so the page finds empty strings and not undefined
// variables.
TEST(InitScript, EmptyStartAddressAndLanguage) {
  EXPECT_EQ(main_window_init_script("", "", ""),
            "window.__OV_PANEL_URL=\"\";\nwindow.__OV_BOOT_LANG=\"\";\n");
}

TEST(InitScript, PanelWindowHasNoBootLanguage) {
  EXPECT_EQ(panel_window_init_script("https://app.orvak.io/p", "B"),
            "window.__OV_PANEL_URL=\"https://app.orvak.io/p\";\nB");
}

}  // namespace
}  // namespace orvak::app
