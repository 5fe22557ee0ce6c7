// The three update steps in order and out of order, against a real folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "base64_encode.hpp"
#include "scratch.hpp"
#include "update/download_files.hpp"
#include "update/update_steps.hpp"

namespace orvak::app {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so only a comparison with non-empty text
// shows that the file is there.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the state out under the lock, so that the checks read a snapshot. The result is
// dereferenced without a check, so the slot must not be poisoned.
DownloadState slot_state(DownloadSlot& slot) {
  return *slot.with_lock([](DownloadState& s) { return s; });
}

// Every test gets its own slot and scratch folder, and the three helpers run the steps on them in
// whatever order the test calls for. The helpers read `folder` at the time of the call, so a test
// may change it before its first begin.
class UpdateSequence : public ::testing::Test {
 protected:
  std::expected<fs::path, std::string> begin(std::string_view name,
                                             std::optional<std::uint64_t> total = std::nullopt) {
    return begin_update_download(slot, name, total, folder);
  }
  // Takes raw bytes and encodes them. Tests of the decoder itself call append_update_chunk with
  // their own text instead.
  std::expected<UpdateProgress, std::string> chunk(std::string_view bytes) {
    return append_update_chunk(slot, test::encode_base64(bytes));
  }
  // With no signature and an empty key this can't succeed; which error comes back tells how far
  // the checks got.
  std::expected<InstallPlan, std::string> install() {
    return prepare_update_install(slot, std::nullopt, "");
  }

  test::ScratchFolder scratch;
  // Built from `scratch`, so it must be declared after it. The "tmp" level is not created here,
  // which leaves it to begin.
  fs::path folder = scratch.path() / "tmp" / "orvak-update";
  DownloadSlot slot;
};

TEST_F(UpdateSequence, BeginMakesAPrivateEmptyFileAndResetsTheSlot) {
  // The folder parts of the name are dropped: "../../x.deb" ends up as "x.deb" inside the download
  // folder, not two levels above it.
  const auto path = begin("../../x.deb", 1000);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(*path, folder / "x.deb");
  EXPECT_EQ(fs::file_size(*path), 0u);
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // The wide mask takes in the setuid, setgid and sticky bits too, so the mode must be exactly
  // 0700. For the file below, only the bits of group and others are checked.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat(path->c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 077, 0u);
  const auto state = slot_state(slot);
  EXPECT_EQ(state.path, *path);
  EXPECT_EQ(state.total, 1000u);
  EXPECT_EQ(state.received, 0u);
}

TEST_F(UpdateSequence, TwoBeginsInARowKeepTheFirstFileAndRestartTheCounts) {
  const auto first = begin("a.deb", 3);
  ASSERT_TRUE(first);
  ASSERT_TRUE(chunk("abc"));
  const auto second = begin("b.deb");
  ASSERT_TRUE(second);
  // The first begin left 3 received of 3 announced. Both must go back to 0, or b.deb would be
  // measured against the total of a.deb.
  EXPECT_EQ(slot_state(slot).received, 0u);
  EXPECT_EQ(slot_state(slot).total, 0u);
  const auto progress = chunk("xy");
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->received, 2u);
  EXPECT_EQ(read_file(*first), "abc");
  EXPECT_EQ(read_file(*second), "xy");
}

TEST_F(UpdateSequence, BeginAgainTruncatesTheSameFileAndMakesItPrivate) {
  const auto first = begin("a.AppImage");
  ASSERT_TRUE(first);
  ASSERT_TRUE(chunk("abc"));
  // Opened up to 0777 first: a mode given when opening a file counts only if the file is created,
  // so begin has to set it on an existing file as a separate act.
  fs::permissions(*first, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  const auto again = begin("a.AppImage");
  ASSERT_TRUE(again);
  EXPECT_EQ(fs::file_size(*again), 0u);
  EXPECT_EQ(fs::status(*again).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(UpdateSequence, OnceStartedTheSlotRefusesEverythingAndTouchesNoFile) {
  const auto path = begin("a.deb");
  ASSERT_TRUE(path);
  ASSERT_TRUE(chunk("abc"));
  close_update_slot(slot);
  const std::string_view closed = update_already_started_error;
  // One name in use and one new: if the refusal came after the file work, the first would empty
  // a.deb and the second would leave a b.deb behind.
  for (const char* name : {"a.deb", "b.deb"}) {
    const auto again = begin(name);
    ASSERT_FALSE(again) << name;
    EXPECT_EQ(again.error(), closed) << name;
  }
  EXPECT_FALSE(fs::exists(folder / "b.deb"));
  EXPECT_EQ(chunk("def").error(), closed);
  EXPECT_EQ(install().error(), closed);
  EXPECT_EQ(read_file(*path), "abc");
  EXPECT_EQ(slot_state(slot).received, 3u);
}

TEST_F(UpdateSequence, RefusedNamesCreateNothing) {
  // The two errors part names with nothing usable in them from names of a kind that isn't
  // supported. "...deb" belongs to the second group, although its last four characters are ".deb".
  const struct {
    const char* filename;
    std::string_view error;
  } cases[] = {
      {".....", bad_installer_name_error},
      {"", bad_installer_name_error},
      {"...deb", unsupported_installer_kind_error},
      {"notes.txt", unsupported_installer_kind_error},
  };
  for (const auto& c : cases) {
    const auto path = begin(c.filename);
    ASSERT_FALSE(path) << c.filename;
    EXPECT_EQ(path.error(), c.error) << c.filename;
  }
  // Not even the folder appears, so the name is checked before any work on disk, and the slot
  // keeps no path.
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(slot_state(slot).path);
}

TEST_F(UpdateSequence, TheNameKeepsItsCase) {
  const auto path = begin("pkg.AppImage");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->filename(), "pkg.AppImage");
  // The kind must still be recognised from the name as it was kept, because an AppImage has to be
  // made executable before it can be launched.
  EXPECT_TRUE(installer_launch(*path).make_executable);
}

TEST_F(UpdateSequence, ChunkAndInstallWithoutBeginAnswerNoDownload) {
  const auto progress = chunk("abc");
  ASSERT_FALSE(progress);
  EXPECT_EQ(progress.error(), no_download_error);
  const auto plan = install();
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error(), no_download_error);
}

TEST_F(UpdateSequence, BadBase64TouchesNothing) {
  const auto path = begin("a.deb", 10);
  ASSERT_TRUE(path);
  ASSERT_TRUE(chunk("ab"));
  // A character outside the alphabet, the "-" and "_" of the URL-safe alphabet, and two bytes
  // above 0x7F. Each must be refused before the file or the count changes, so "ab" and 2 remain.
  const struct {
    const char* label;
    std::string data;
  } cases[] = {{"bang", "QQ!"}, {"url-safe", "a-_b"}, {"non-ascii", "QQ\xC3\xA9"}};
  for (const auto& c : cases) {
    const auto progress = append_update_chunk(slot, c.data);
    ASSERT_FALSE(progress) << c.label;
    EXPECT_EQ(progress.error(), bad_base64_error) << c.label;
  }
  EXPECT_EQ(read_file(*path), "ab");
  EXPECT_EQ(slot_state(slot).received, 2u);
}

TEST_F(UpdateSequence, ChunksAppendDecodedBytes) {
  const auto path = begin("a.deb");
  ASSERT_TRUE(path);
  // Each text decodes to one "A": Q stands for 16, so "QQ" holds the bits 010000 010000, of which
  // the first eight are 0x41. Padding may be left out, and what follows it is ignored.
  for (const char* data : {"QQ==", "QQ", "QQ==!!"}) {
    ASSERT_TRUE(append_update_chunk(slot, data)) << data;
  }
  // A single character carries six bits, too few for a byte. It is accepted and adds nothing, so
  // the count stays at 3.
  const auto lone = append_update_chunk(slot, "Q");
  ASSERT_TRUE(lone);
  EXPECT_EQ(lone->received, 3u);
  EXPECT_EQ(read_file(*path), "AAA");
}

TEST_F(UpdateSequence, PercentFollowsTheAnnouncedTotal) {
  ASSERT_TRUE(begin("a.deb", 1000));
  // `bytes` is what each step adds and `received` the running sum: 5 of 1000 is 0.5 and rounds to
  // 1, 5 + 328 = 333 gives 33, 333 + 662 = 995 is 99.5 and rounds to 100, and 995 + 505 = 1500 is
  // held at 100.
  const struct {
    std::size_t bytes;
    std::uint64_t received;
    std::int32_t percent;
  } steps[] = {{5, 5, 1}, {328, 333, 33}, {662, 995, 100}, {505, 1500, 100}};
  for (const auto& step : steps) {
    const auto progress = chunk(std::string(step.bytes, 'x'));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->received, step.received);
    EXPECT_EQ(progress->total, 1000u);
    EXPECT_EQ(progress->percent, step.percent) << step.received;
  }
  // Chunks beyond the announced total are accepted as they come; it is install that refuses 1500
  // bytes where 1000 were announced.
  const auto plan = install();
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error(), size_mismatch_error);
}

TEST_F(UpdateSequence, WithoutTotalPercentIsMinusOneAndInstallSkipsTheTotalCheck) {
  ASSERT_TRUE(begin("a.deb"));
  const auto progress = chunk("abcdef");
  ASSERT_TRUE(progress);
  // A total of 0 means that none was announced. Were it taken as a size, the 6 bytes here would
  // fail install as a mismatch.
  EXPECT_EQ(progress->percent, -1);
  EXPECT_EQ(progress->total, 0u);
  const auto plan = install();
  ASSERT_FALSE(plan);
  // Past the size checks: only the authenticity check is left, and this build has no key here.
  EXPECT_EQ(plan.error(), "update signing key not configured");
}

TEST_F(UpdateSequence, InstallWithNothingReceivedIsIncomplete) {
  ASSERT_TRUE(begin("a.deb"));
  // The empty file and the count of 0 agree with each other, so comparing them would let this
  // through; nothing received has to be refused as a case of its own.
  const auto plan = install();
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error(), incomplete_download_error);
}

TEST_F(UpdateSequence, AFileChangedFromOutsideIsIncomplete) {
  const auto path = begin("a.deb");
  ASSERT_TRUE(path);
  ASSERT_TRUE(chunk("abc"));
  { std::ofstream(*path, std::ios::app) << "more"; }
  // The count says 3 while the file now holds 7 bytes, so install has to measure the file itself.
  // No total was announced that could have caught it.
  const auto plan = install();
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error(), incomplete_download_error);
}

TEST_F(UpdateSequence, AFileDeletedFromOutsideFailsTheChunkAndKeepsTheCount) {
  const auto path = begin("a.deb", 6);
  ASSERT_TRUE(path);
  ASSERT_TRUE(chunk("abc"));
  fs::remove(*path);
  // The chunk must not create the file anew: it would then hold "def" alone, without the first
  // three bytes. The count may rise only once the bytes are written.
  const auto progress = chunk("def");
  ASSERT_FALSE(progress);
  EXPECT_EQ(progress.error(), "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(*path));
  EXPECT_EQ(slot_state(slot).received, 3u);
  // 3 of 6 bytes would also be a size mismatch, but the missing file is reported first, as an
  // incomplete download.
  const auto plan = install();
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error(), incomplete_download_error);
}

TEST_F(UpdateSequence, ADownloadFileReplacedByALinkIsNotFollowed) {
  const auto path = begin("a.deb");
  ASSERT_TRUE(path);
  const fs::path elsewhere = scratch.path() / "elsewhere";
  { std::ofstream(elsewhere) << "keep"; }
  fs::remove(*path);
  fs::create_symlink(elsewhere, *path);
  // Following the link, the chunk would append to "elsewhere" and begin would empty it. Both must
  // fail at the link instead.
  EXPECT_FALSE(chunk("abc"));
  EXPECT_FALSE(begin("a.deb"));
  EXPECT_EQ(read_file(elsewhere), "keep");
}

TEST_F(UpdateSequence, MissingFoldersAboveAreCreated) {
  folder = scratch.path() / "a" / "b" / "orvak-update";
  ASSERT_TRUE(begin("x.deb"));
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(UpdateSequence, AnExistingFolderOfOursIsMadePrivate) {
  fs::create_directories(folder);
  // Sets every mode bit, the special ones included; begin must bring the folder down to exactly
  // 0700.
  fs::permissions(folder, fs::perms::all);
  ASSERT_TRUE(begin("x.deb"));
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

TEST_F(UpdateSequence, AFolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  fs::create_directories(folder);
  // The test runs as root here, so any other user id makes the folder a stranger's. Root could
  // still write into it, which means that the refusal has to come from comparing the owner.
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  const auto path = begin("x.deb");
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error(), "download folder " + folder.string() + " belongs to another user");
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(slot_state(slot).path);
}

TEST_F(UpdateSequence, AFolderReplacedByALinkIsRefused) {
  const fs::path target = scratch.path() / "target";
  fs::create_directories(target);
  fs::create_directories(folder.parent_path());
  // A check that follows links would see a directory here and accept it, so the link itself has to
  // be examined.
  fs::create_directory_symlink(target, folder);
  const auto path = begin("x.deb");
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error(), "download folder " + folder.string() + " is not a folder");
  EXPECT_TRUE(fs::is_empty(target));
  EXPECT_FALSE(slot_state(slot).path);
}

TEST(DownloadFolderPath, TmpdirOrTmp) {
  EXPECT_EQ(download_folder_path("/var/tmp/u"), "/var/tmp/u/orvak-update");
  EXPECT_EQ(download_folder_path(std::nullopt), "/tmp/orvak-update");
  // An empty value counts as unset; joined as it is, it would give the relative path
  // "orvak-update".
  EXPECT_EQ(download_folder_path(""), "/tmp/orvak-update");
}

TEST(PathReplyText, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(path_reply_text("/t/\xC3\xA4.deb"), "/t/\xC3\xA4.deb");
  // The literals are split because a hex escape takes in every hex digit after it: "\xFFa" would
  // be read as one escape. The 0xC3 opens a two-byte character that "." can't complete, so it
  // alone is replaced and the "." stays.
  EXPECT_EQ(path_reply_text("/t/\xFF"
                            "a\xC3.deb"),
            "/t/\xEF\xBF\xBD"
            "a\xEF\xBF\xBD.deb");
  // The first two bytes of a three-byte character, cut off by the end of the text, become one
  // replacement character and not two.
  EXPECT_EQ(path_reply_text("\xE2\x82"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orvak::app
