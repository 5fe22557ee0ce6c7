/*
 * Reads the sign-out stamp back from its file. The directory's owner is checked first, then a
 * bounded read feeds a strict parser, and a failure at any step ends as stamp 0.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "orvak/signin/directory.hpp"
#include "orvak/signin/text.hpp"

namespace orvak::signin {
namespace {

// The stamp is a short number; anything much longer is not one, so reading stops there.
constexpr std::size_t max_stamp_file_bytes = 4096;

std::optional<std::string> read_small_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string content;
  char buffer[512];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    // Checked after each chunk, so exactly 4096 bytes still pass and at most 512 more are held
    // before giving up.
    if (content.size() > max_stamp_file_bytes) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return content;
}

}  // namespace

bool owned_by_current_user(const std::filesystem::path& dir) {
  struct stat st {};
  // stat follows symbolic links, so the owner of the link's target counts; a missing directory
  // gives false.
  return ::stat(dir.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

std::optional<std::int64_t> parse_signed_out_at(std::string_view content) {
  if (!is_valid_utf8(content)) return std::nullopt;
  std::string_view number = trim_unicode_whitespace(content);
  // from_chars takes a leading "-" but not "+"; after the sign a digit must follow.
  const bool plus = !number.empty() && number.front() == '+';
  if (plus) number.remove_prefix(1);
  const std::string_view digits =
      (!plus && !number.empty() && number.front() == '-') ? number.substr(1) : number;
  // Refuses "+-5": once the plus is removed, the minus stands where a digit must be.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value, 10);
  // Out-of-range numbers set ec, and trailing text such as "12x" leaves end short of the input's
  // end.
  if (ec != std::errc{} || end != number.data() + number.size()) return std::nullopt;
  return value;
}

// 0 stands for no usable stamp, so callers cannot tell a missing file from an unreadable one or a
// stored 0.
std::int64_t read_signed_out_at(const std::filesystem::path& dir) {
  if (!owned_by_current_user(dir)) return 0;
  const auto content = read_small_file(dir / stamp_file_name);
  if (!content) return 0;
  return parse_signed_out_at(*content).value_or(0);
}

}  // namespace orvak::signin
