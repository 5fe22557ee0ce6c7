/*
 * Signs the user out for all applications that share the stored record: under the device lock it
 * sends the logout request, removes the record and writes a new sign-out stamp. The steps depend
 * on their order, as the request needs the token from the record that is then deleted.
 */
#include "orvak/signin/signout.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <system_error>

#include "orvak/signin/directory.hpp"
#include "orvak/signin/lock.hpp"

namespace orvak::signin {

// Stamps rise even if the clock steps back: now 1000 with previous 1500 gives 1501. At the maximum
// the stamp stays put, because adding 1 would overflow.
std::int64_t next_signout_stamp(std::int64_t now, std::int64_t previous) {
  if (previous == std::numeric_limits<std::int64_t>::max()) return previous;
  return std::max(now, previous + 1);
}

bool write_signed_out_at(const std::filesystem::path& dir, std::int64_t stamp) {
  const int fd =
      ::open((dir / stamp_file_name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const std::string text = std::to_string(stamp) + "\n";
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // Nothing was written, so the same remainder is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ok;
}

std::expected<bool, SigninError> signout_everywhere(SigninContext& context) {
  auto lock = acquire_device_lock(context.dir, context.lock_wait);
  if (!lock) return std::unexpected(SigninError::busy);

  const auto record = load_shared_record(context.vault);
  if (!record) return std::unexpected(SigninError::no_vault);
  // Taken before the removal; callers learn whether there was a valid record, not whether an entry
  // was deleted.
  const bool had_record = record->has_value();
  if (had_record) send_logout_request(context.http, (*record)->refresh_token());

  // Also an entry that held no valid record goes.
  if (!vault_remove_record(context.vault)) return std::unexpected(SigninError::no_vault);

  std::error_code ignored;
  std::filesystem::create_directories(context.dir, ignored);
  const std::int64_t stamp = next_signout_stamp(now_unix_ms(), read_signed_out_at(context.dir));
  // A stamp that cannot be written only means the other applications learn of the sign-out
  // on their next start; the sign-out itself has happened.
  write_signed_out_at(context.dir, stamp);
  return had_record;
}

}  // namespace orvak::signin
