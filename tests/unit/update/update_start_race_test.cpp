// A process of the same user swaps files in the download folder, under the package's download
// name and under its verified name, while a signed AppImage is checked and started. Whatever
// it manages, only the signed bytes ever run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "base64_encode.hpp"
#include "minisign_tool.hpp"
#include "scratch.hpp"
#include "update/download_files.hpp"
#include "update/installer_start.hpp"
#include "update/update_steps.hpp"

namespace orvak::app {
namespace {

namespace fs = std::filesystem;

// Both note which of them ran; same length, so the swapped file passes the size checks.
constexpr std::string_view signed_script = "#!/bin/sh\necho   signed >> \"$ORVAK_RACE_MARKS\"\n";
constexpr std::string_view unsigned_script = "#!/bin/sh\necho unsigned >> \"$ORVAK_RACE_MARKS\"\n";
static_assert(signed_script.size() == unsigned_script.size());

std::vector<std::string> lines_of(const fs::path& file) {
  std::istringstream text(test::read_file(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

TEST(UpdateStartRace, ASwappedFileNeverRuns) {
  test::ScratchFolder scratch;
  const fs::path folder = scratch.path() / "orvak-update";
  const fs::path marks = scratch.path() / "marks";
  ::setenv("ORVAK_RACE_MARKS", marks.c_str(), 1);
  const auto key = test::make_minisign_key(scratch.path(), "publisher");
  ASSERT_FALSE(key.public_line.empty()) << "minisign could not make a key";
  const fs::path published = scratch.path() / "published" / "run.AppImage";
  fs::create_directories(published.parent_path());
  test::write_file(published, signed_script);
  const std::string signature = test::minisign(key, published);
  ASSERT_FALSE(signature.empty());

  const fs::path download = folder / "run.AppImage";
  constexpr int runs = 300;
  int started = 0;
  for (int run = 0; run < runs; ++run) {
    DownloadSlot slot;
    ASSERT_TRUE(begin_update_download(slot, "run.AppImage", signed_script.size(), folder));
    ASSERT_TRUE(append_update_chunk(slot, test::encode_base64(signed_script)));

    // Executable and the same size: started by its path, it would run.
    const fs::path target = run % 2 == 0 ? download : verified_package_path(download);
    std::atomic<bool> stop = false;
    std::jthread swapper([&] {
      for (int i = 0; !stop; ++i) {
        const fs::path swap = folder / ("swap-" + std::to_string(i % 2));
        test::write_file(swap, unsigned_script);
        fs::permissions(swap, fs::perms::owner_all);
        std::error_code ignored;
        fs::rename(swap, target, ignored);
      }
    });
    // Refusals are fine ("update signature invalid", a file replaced while it was checked):
    // what matters is what runs.
    if (auto plan = prepare_update_install(slot, signature, key.public_line)) {
      const auto child = start_installer(*plan);
      EXPECT_TRUE(child) << "run " << run << ": " << child.error();
      if (child) ++started;
    }
    stop = true;
  }
  EXPECT_GT(started, 0) << "no run got past the checks, so the race was never run";

  // Every started package notes itself; wait for all of them.
  for (int i = 0; i < 600 && lines_of(marks).size() < static_cast<std::size_t>(started); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const auto ran = lines_of(marks);
  EXPECT_EQ(ran.size(), static_cast<std::size_t>(started));
  EXPECT_EQ(std::ranges::count(ran, "unsigned"), 0)
      << started << " of " << runs << " runs started a package";
  EXPECT_EQ(std::ranges::count(ran, "signed"), started);
  ::unsetenv("ORVAK_RACE_MARKS");
}

}  // namespace
}  // namespace orvak::app
