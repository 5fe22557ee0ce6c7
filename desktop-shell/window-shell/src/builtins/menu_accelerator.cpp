/*
 * Translates an accelerator written by a page into GTK's text form, or says which part is unknown.
 * The text is cut at each plus sign: the parts before the last cut must be modifiers, and what
 * remains is the one key. Modifiers are written in the order given, without repeats, and the key
 * follows them.
 */
#include "builtins/menu_accelerator.hpp"

#include <array>
#include <utility>

namespace orvak::shell::detail {

namespace {

// Changes only ASCII letters, so the result does not depend on the locale.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// On this desktop "Cmd" means what Ctrl means on it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> modifiers = {{
    {"ctrl", "<Control>"},
    {"control", "<Control>"},
    {"cmdorctrl", "<Control>"},
    {"commandorcontrol", "<Control>"},
    {"cmd", "<Control>"},
    {"command", "<Control>"},
    {"super", "<Super>"},
    {"meta", "<Super>"},
    {"alt", "<Alt>"},
    {"option", "<Alt>"},
    {"shift", "<Shift>"},
}};

// Named keys, by their lower-case name, with GDK's key name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> named_keys = {{
    {"enter", "Return"},
    {"return", "Return"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"space", "space"},
    {"tab", "Tab"},
    {"backspace", "BackSpace"},
    {"delete", "Delete"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "Page_Up"},
    {"pagedown", "Page_Down"},
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"plus", "plus"},
    {"minus", "minus"},
    {"comma", "comma"},
    {"period", "period"},
    {"slash", "slash"},
    {"backslash", "backslash"},
    {"semicolon", "semicolon"},
    {"equal", "equal"},
    {"quote", "apostrophe"},
}};

std::expected<std::string, std::string> key_name(std::string_view key) {
  const std::string k = lower(key);
  if (k.size() == 1 && ((k[0] >= 'a' && k[0] <= 'z') || (k[0] >= '0' && k[0] <= '9'))) return k;
  // Function keys: "f12" gives 12 and becomes "F12". A non-digit resets n to 0, so "f5x" fails the
  // range test, as "f25" does, and the test on k[1] refuses "f05". A lone "f" has already returned
  // as a letter.
  if (k.size() >= 2 && k.size() <= 3 && k[0] == 'f') {
    int n = 0;
    for (char c : k.substr(1)) {
      if (c < '0' || c > '9') {
        n = 0;
        break;
      }
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 24 && k[1] != '0') return "F" + std::to_string(n);
  }
  for (const auto& [name, gdk] : named_keys)
    if (name == k) return std::string(gdk);
  return std::unexpected("unknown key `" + std::string(key) + "`");
}

}  // namespace

std::expected<std::string, std::string> gtk_accelerator_text(std::string_view accelerator) {
  std::string mods;
  std::string_view rest = accelerator;
  while (true) {
    // Starting at 1 keeps a leading plus as the key: "Ctrl++" is cut at index 4, leaving "+", in
    // which no further plus is found.
    const auto plus = rest.find('+', rest.empty() ? 0 : 1);  // "Ctrl++" has the key "+"
    if (plus == std::string_view::npos) break;
    const std::string part = lower(rest.substr(0, plus));
    bool known = false;
    for (const auto& [name, gtk] : modifiers) {
      if (name == part) {
        // Synonyms add their modifier once: "Cmd+Ctrl+S" becomes "<Control>s".
        if (mods.find(gtk) == std::string::npos) mods += gtk;
        known = true;
      }
    }
    if (!known)
      return std::unexpected("unknown modifier `" + std::string(rest.substr(0, plus)) + "`");
    rest.remove_prefix(plus + 1);
  }
  // Reached by empty input and by text that ends after a modifier, such as "Ctrl+".
  if (rest.empty()) return std::unexpected(std::string("an accelerator needs a key"));
  std::string key;
  if (rest == "+") {
    key = "plus";
  } else {
    auto named = key_name(rest);
    if (!named) return std::unexpected(named.error());
    key = *named;
  }
  return mods + key;
}

}  // namespace orvak::shell::detail
