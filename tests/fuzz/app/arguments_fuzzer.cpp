// A page can send any JSON as a command's arguments, and any text ends up quoted in a page
// script. The readers must answer a value or an error text for every input, and the quoted
// literal must stay one well-formed literal without raw control characters.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orvak/app/arguments.hpp"
#include "orvak/app/init_script.hpp"
#include "orvak/app/text.hpp"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

template <class Result>
void check_failure_names_call(const Result& result, std::string_view key) {
  if (result) return;
  require(result.error().starts_with("invalid args `"));
  require(result.error().find(key) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const auto args = nlohmann::json::parse(input, nullptr, false);
  if (!args.is_discarded()) {
    const orvak::app::ArgumentReader reader("fuzz_command", &args);
    for (const std::string_view key : {"text", "lang", "rate", "total", "data", "url", ""}) {
      check_failure_names_call(reader.required_text(key), key);
      check_failure_names_call(reader.optional_text(key), key);
      check_failure_names_call(reader.optional_u64(key), key);
      check_failure_names_call(reader.optional_f32(key), key);
      check_failure_names_call(reader.optional_f64(key), key);
    }
  }

  const std::string quoted = orvak::app::quote_script_string(input);
  require(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"');
  require(orvak::app::is_valid_utf8(quoted));
  bool escaped = false;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(quoted[i]);
    require(c >= 0x20 && c != 0x7F);
    if (escaped) {
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else {
      require(c != '"');  // an unescaped quote would end the literal early
    }
  }
  require(!escaped);
  return 0;
}
