#include "ipc_json.hpp"

#include <sys/random.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvak::shell::detail {

namespace {

// The general parser takes about 10 ns a character, most of it in string values. A long string
// value of printable ASCII without escapes (base64, say) decodes to its own bytes, so it is lifted
// out before parsing, a short stand-in text is parsed in its place, and the stand-ins are swapped
// back in the parsed tree. Both are string tokens, so the document's validity cannot change;
// the stand-in carries a random key of this process, so no text a page sends can pass for one.
const std::string& stand_in_prefix() {
  static const std::string prefix = [] {
    std::array<unsigned char, 16> key{};
    std::size_t got = 0;
    while (got < key.size()) {
      const ssize_t n = ::getrandom(key.data() + got, key.size() - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    std::string text = "ipc-lifted-";
    for (unsigned char b : key) {
      static constexpr char hex[] = "0123456789abcdef";
      text += hex[b >> 4];
      text += hex[b & 15];
    }
    return text + "-";
  }();
  return prefix;
}

bool is_plain(unsigned char c) {
  return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
}

// Whether any of the eight bytes in `w` is not plain. Each test is exact as a yes or no for the
// word as a whole, which is all the scan needs: a word that says yes is looked at byte by byte.
bool has_non_plain(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  const auto has_zero = [](std::uint64_t x) { return ((x - ones) & ~x & highs) != 0; };
  return (w & highs) != 0 || ((w - ones * 0x20) & ~w & highs) != 0 || has_zero(w ^ (ones * 0x7f)) ||
         has_zero(w ^ (ones * '"')) || has_zero(w ^ (ones * '\\'));
}

// The first offset from `j` on that does not begin a word of eight plain bytes. Base64 text, the
// one long string calls carry, goes through here sixteen bytes at a time, then a word at a time.
std::size_t skip_plain_words(std::string_view text, std::size_t j) {
#if defined(__SSE2__)
  // Signed bytes above 0x1f are 0x20 to 0x7f; of those, three are not plain.
  const __m128i control = _mm_set1_epi8(0x1f);
  const __m128i del = _mm_set1_epi8(0x7f);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  while (j + 16 <= text.size()) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + j));
    const __m128i special =
        _mm_or_si128(_mm_cmpeq_epi8(w, del),
                     _mm_or_si128(_mm_cmpeq_epi8(w, quote), _mm_cmpeq_epi8(w, backslash)));
    const int plain = _mm_movemask_epi8(_mm_andnot_si128(special, _mm_cmpgt_epi8(w, control)));
    if (plain != 0xffff)
      return j + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(plain)));
    j += 16;
  }
#endif
  while (j + 8 <= text.size()) {
    std::uint64_t w = 0;
    std::memcpy(&w, text.data() + j, sizeof w);
    if (has_non_plain(w)) break;
    j += 8;
  }
  return j;
}

// Swaps the stand-ins of `lifted` back into the tree, without recursion.
void put_back(nlohmann::json& root, std::vector<std::string>& lifted) {
  const std::string& prefix = stand_in_prefix();
  std::vector<nlohmann::json*> todo{&root};
  while (!todo.empty()) {
    nlohmann::json* value = todo.back();
    todo.pop_back();
    if (value->is_string()) {
      auto& text = value->get_ref<std::string&>();
      if (!text.starts_with(prefix)) continue;
      std::size_t index = 0;
      const char* end = text.data() + text.size();
      const auto [last, error] = std::from_chars(text.data() + prefix.size(), end, index);
      if (error == std::errc() && last == end && index < lifted.size()) {
        text = std::move(lifted[index]);
      }
    } else if (value->is_structured()) {
      for (auto& item : *value) todo.push_back(&item);
    }
  }
}

}  // namespace

nlohmann::json parse_ipc_json(std::string_view text, std::size_t lift_from) {
  std::string rest;  // the document with long plain strings replaced by stand-ins
  std::vector<std::string> lifted;
  std::size_t copied = 0;  // text before this offset is in `rest`
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      ++i;
      continue;
    }
    // A string token: find its end, noting whether it is plain all through.
    const std::size_t start = i + 1;
    std::size_t j = start;
    bool plain = true;
    while (true) {
      if (plain) j = skip_plain_words(text, j);
      if (j >= text.size() || text[j] == '"') break;
      const auto c = static_cast<unsigned char>(text[j]);
      if (c == '\\') {
        plain = false;
        j += 2;
        continue;
      }
      if (!is_plain(c)) plain = false;
      ++j;
    }
    if (j >= text.size()) break;  // unterminated: the parser says so
    const std::size_t length = j - start;
    if (plain && length >= lift_from && length > 0) {
      std::size_t k = j + 1;
      while (k < text.size() &&
             (text[k] == ' ' || text[k] == '\t' || text[k] == '\n' || text[k] == '\r')) {
        ++k;
      }
      const bool is_key = k < text.size() && text[k] == ':';
      if (!is_key) {
        rest.append(text.substr(copied, start - copied));
        rest += stand_in_prefix();
        rest += std::to_string(lifted.size());
        lifted.emplace_back(text.substr(start, length));
        copied = j;
      }
    }
    i = j + 1;
  }
  if (lifted.empty()) return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  rest.append(text.substr(copied));
  auto json = nlohmann::json::parse(rest, nullptr, /*allow_exceptions=*/false);
  if (!json.is_discarded()) put_back(json, lifted);
  return json;
}

}  // namespace orvak::shell::detail
