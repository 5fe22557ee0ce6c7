#include "orvak/app/init_script.hpp"

#include <array>

#include "orvak/app/text.hpp"

namespace orvak::app {

namespace {

// Characters that a reader of the script could not see: controls, separators and the invisible
// format characters.
bool is_unprintable(char32_t c) {
  constexpr std::array<std::pair<char32_t, char32_t>, 18> ranges{{
      {0x0000, 0x001F},
      {0x007F, 0x009F},
      {0x00AD, 0x00AD},
      {0x0600, 0x0605},
      {0x061C, 0x061C},
      {0x06DD, 0x06DD},
      {0x070F, 0x070F},
      {0x180E, 0x180E},
      {0x200B, 0x200F},
      {0x2028, 0x202E},
      {0x2060, 0x2064},
      {0x2066, 0x206F},
      {0xFEFF, 0xFEFF},
      {0xFFF9, 0xFFFB},
      {0xFFFE, 0xFFFF},
      {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
      {0xF0000, 0x10FFFF},
  }};
  for (const auto& [first, last] : ranges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

bool is_ascii_digit(std::string_view text, std::size_t pos) {
  return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

void append_code_point_escape(std::string& out, char32_t c) {
  constexpr std::string_view digits = "0123456789abcdef";
  std::string hex;
  do {
    hex.insert(hex.begin(), digits[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  out += "\\u{" + hex + "}";
}

}  // namespace

std::string quote_script_string(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  out.push_back('"');
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t start = pos;
    const auto decoded = decode_utf8(value, pos);
    if (!decoded) {
      ++pos;
      out += "\\u{fffd}";
      continue;
    }
    const char32_t c = *decoded;
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '"':
        out += "\\\"";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case 0:
        // "\0" before a digit would read as a legacy octal escape, which strict code rejects.
        out += is_ascii_digit(value, pos) ? "\\u{0}" : "\\0";
        continue;
      default:
        break;
    }
    if (is_unprintable(c)) {
      append_code_point_escape(out, c);
    } else {
      out.append(value.substr(start, pos - start));
    }
  }
  out.push_back('"');
  return out;
}

std::string main_window_init_script(std::string_view start_address, std::string_view boot_language,
                                    std::string_view bridge_and_guard) {
  std::string script = "window.__OV_PANEL_URL=" + quote_script_string(start_address) + ";\n";
  script += "window.__OV_BOOT_LANG=" + quote_script_string(boot_language) + ";\n";
  script += bridge_and_guard;
  return script;
}

std::string panel_window_init_script(std::string_view panel_address,
                                     std::string_view bridge_and_guard) {
  std::string script = "window.__OV_PANEL_URL=" + quote_script_string(panel_address) + ";\n";
  script += bridge_and_guard;
  return script;
}

}  // namespace orvak::app
