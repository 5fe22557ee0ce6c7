#include "orvak/base64/groups.hpp"

#include "orvak/base64/alphabet.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orvak::base64 {

namespace {

constexpr const std::array<std::int8_t, 256>& values = alphabet_values;

// One group at a time, from `i` on.
std::size_t decode_groups_from(const unsigned char* in, std::size_t size, std::size_t i,
                               std::uint8_t* out) {
  for (; i + 4 <= size; i += 4) {
    const std::int8_t a = values[in[i]], b = values[in[i + 1]], c = values[in[i + 2]],
                      d = values[in[i + 3]];
    if ((a | b | c | d) < 0) break;
    const std::uint32_t group = static_cast<std::uint32_t>(a) << 18 |
                                static_cast<std::uint32_t>(b) << 12 |
                                static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
    std::uint8_t* o = out + i / 4 * 3;
    o[0] = static_cast<std::uint8_t>(group >> 16);
    o[1] = static_cast<std::uint8_t>(group >> 8);
    o[2] = static_cast<std::uint8_t>(group);
  }
  return i;
}

#if defined(__x86_64__)
// 32 characters at a time: each byte's value comes from table look-ups by its two halves
// (pshufb), which also tell whether it is in the alphabet at all; the 6-bit values are then
// packed into 24 bytes with two multiply-adds and two shuffles. Answers the characters taken,
// stopping at the first block that holds anything but the alphabet. Each step stores 32 bytes
// for its 24, so it leaves the last 64 characters to the caller: their 48 bytes of room cover
// the overhang.
__attribute__((target("avx2"))) std::size_t decode_blocks_avx2(const unsigned char* in,
                                                               std::size_t size,
                                                               std::uint8_t* out) {
  // By the high half of a byte: one bit for each range of low halves that is outside the
  // alphabet in that row; 0x10 (no alphabet character at all) for rows 0, 1 and 8 to 15.
  const __m256i row_bits =
      _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  // By the low half: the rows in which that column is outside the alphabet.
  const __m256i column_bits =
      _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                       0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                       0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  // What to add to a character of each row to get its value; index 1 is "/" (row 2, less one).
  const __m256i shift_of_row =
      _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4, -65,
                       -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i low_half = _mm256_set1_epi8(0x0f);
  const __m256i slash = _mm256_set1_epi8('/');
  // Each 32-bit lane's four values become its three bytes, first byte first.
  const __m256i pairs = _mm256_set1_epi32(0x01400140);
  const __m256i quads = _mm256_set1_epi32(0x00011000);
  const __m256i bytes_of_lane =
      _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4, 10,
                       9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
  std::size_t i = 0;
  for (; i + 64 <= size; i += 32) {
    const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i rows = _mm256_and_si256(_mm256_srli_epi32(text, 4), low_half);
    const __m256i columns = _mm256_and_si256(text, low_half);
    const __m256i outside = _mm256_and_si256(_mm256_shuffle_epi8(column_bits, columns),
                                             _mm256_shuffle_epi8(row_bits, rows));
    if (!_mm256_testz_si256(outside, outside)) break;
    const __m256i is_slash = _mm256_cmpeq_epi8(text, slash);
    const __m256i shift = _mm256_shuffle_epi8(shift_of_row, _mm256_add_epi8(rows, is_slash));
    const __m256i sixes = _mm256_add_epi8(text, shift);
    const __m256i twelves = _mm256_maddubs_epi16(sixes, pairs);
    const __m256i words = _mm256_madd_epi16(twelves, quads);
    const __m256i packed =
        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, bytes_of_lane), lanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i / 4 * 3), packed);
  }
  return i;
}

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

}  // namespace

std::size_t decode_groups(std::string_view text, std::uint8_t* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
#if defined(__x86_64__)
  if (has_avx2()) i = decode_blocks_avx2(in, text.size(), out);
#endif
  return decode_groups_from(in, text.size(), i, out);
}

}  // namespace orvak::base64
