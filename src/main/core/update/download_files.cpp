#include "update/download_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "update/os_error.hpp"
#include "update/unique_fd.hpp"

namespace orvak::app {

namespace fs = std::filesystem;

namespace {

// Every missing folder above `folder`, created as a plain `mkdir -p` would.
std::expected<void, std::string> create_parents(const fs::path& folder) {
  fs::path prefix;
  const fs::path parent = folder.parent_path();
  for (const fs::path& part : parent) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
      return std::unexpected(update_os_error_text(errno));
    }
  }
  return {};
}

// The download folder, opened. Another user's folder, or a link planted where the folder
// should be, would let someone else choose or swap the package that is started.
std::expected<UpdateFd, std::string> open_own_folder(const fs::path& folder) {
  if (auto parents = create_parents(folder); !parents) return std::unexpected(parents.error());
  // Private from the start: nobody else may add, swap or remove files in it.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::unexpected(update_os_error_text(errno));
  }
  UpdateFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (errno == ELOOP || errno == ENOTDIR) {
      return std::unexpected("download folder " + folder.string() + " is not a folder");
    }
    return std::unexpected(update_os_error_text(errno));
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return std::unexpected(update_os_error_text(errno));
  if (status.st_uid != ::geteuid()) {
    return std::unexpected("download folder " + folder.string() + " belongs to another user");
  }
  if ((status.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) {
    return std::unexpected(update_os_error_text(errno));
  }
  return fd;
}

// Replaces every byte sequence that is not well-formed UTF-8 with U+FFFD.
std::string lossy_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b0 < 0x80) {
      length = 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    }
    std::size_t good = length == 0 ? 0 : 1;  // bytes that form a valid prefix
    for (; good > 0 && good < length && i + good < bytes.size(); ++good) {
      const auto b = static_cast<unsigned char>(bytes[i + good]);
      const unsigned char lo = good == 1 ? low : 0x80;
      const unsigned char hi = good == 1 ? high : 0xBF;
      if (b < lo || b > hi) break;
    }
    if (length != 0 && good == length) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      text.append("\xEF\xBF\xBD");
      i += good == 0 ? 1 : good;
    }
  }
  return text;
}

}  // namespace

fs::path download_folder_path(std::optional<std::string_view> tmpdir) {
  // An empty TMPDIR would turn the folder into a relative path in whatever the working folder
  // happens to be.
  const fs::path base = tmpdir && !tmpdir->empty() ? fs::path(*tmpdir) : fs::path("/tmp");
  return base / download_folder_name;
}

fs::path download_folder_path() {
  const char* tmpdir = std::getenv("TMPDIR");
  return download_folder_path(tmpdir ? std::optional<std::string_view>(tmpdir) : std::nullopt);
}

std::expected<fs::path, std::string> create_download_file(const fs::path& folder,
                                                          std::string_view name) {
  auto folder_fd = open_own_folder(folder);
  if (!folder_fd) return std::unexpected(folder_fd.error());
  const std::string file_name(name);
  UpdateFd file(::openat(folder_fd->get(), file_name.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return std::unexpected(update_os_error_text(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return std::unexpected(update_os_error_text(errno));
  const fs::path path = folder / file_name;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
    return std::unexpected("download file " + path.string() + " belongs to another user");
  }
  // A file that was there already keeps its mode through O_TRUNC: an earlier AppImage is 0755.
  if (::fchmod(file.get(), 0600) != 0) return std::unexpected(update_os_error_text(errno));
  return path;
}

fs::path verified_package_path(const fs::path& download_path) {
  return download_path.parent_path() / (".verified-" + download_path.filename().string());
}

std::expected<void, std::string> rename_download_file(const fs::path& from, const fs::path& to,
                                                      int file_fd) {
  UpdateFd folder(
      ::open(from.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) return std::unexpected(update_os_error_text(errno));
  if (::renameat(folder.get(), from.filename().c_str(), folder.get(), to.filename().c_str()) != 0) {
    return std::unexpected(update_os_error_text(errno));
  }
  struct stat kept {};
  struct stat named {};
  if (::fstat(file_fd, &kept) != 0 ||
      ::fstatat(folder.get(), to.filename().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
    return std::unexpected(update_os_error_text(errno));
  }
  if (kept.st_dev != named.st_dev || kept.st_ino != named.st_ino) {
    return std::unexpected("update package " + from.string() +
                           " was replaced while it was checked");
  }
  return {};
}

std::expected<void, std::string> append_to_download(const fs::path& path,
                                                    std::span<const std::uint8_t> bytes) {
  UpdateFd file(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return std::unexpected(update_os_error_text(errno));
  struct stat before {};
  if (::fstat(file.get(), &before) != 0) return std::unexpected(update_os_error_text(errno));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      // A half-written chunk would make the file longer than the count of bytes received.
      (void)::ftruncate(file.get(), before.st_size);
      return std::unexpected(update_os_error_text(error));
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(file.release()) != 0) {
    return std::unexpected(update_os_error_text(errno));
  }
  return {};
}

std::string path_reply_text(const fs::path& path) {
  return lossy_utf8(path.native());
}

}  // namespace orvak::app
