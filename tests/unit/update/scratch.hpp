// A fresh folder for one test, inside the build tree, removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace orvak::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("ORVAK_TEST_SCRATCH");
    std::string pattern = (std::filesystem::path(base ? base : ".") / "update-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvak::test
