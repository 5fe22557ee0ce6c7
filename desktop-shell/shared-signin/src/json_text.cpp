#include "json_text.hpp"

namespace orvak::signin {

void append_json_string(SecretString& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.append('"');
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (b < 0x20) {
          const char escaped[] = {'\\', 'u', '0', '0', hex[b >> 4], hex[b & 0xF]};
          out.append(std::string_view(escaped, sizeof escaped));
        } else {
          out.append(c);
        }
    }
  }
  out.append('"');
}

}  // namespace orvak::signin
