// The authenticity check, with keys and signatures made by the minisign tool itself.
#include <gtest/gtest.h>

#include "base64_encode.hpp"
#include "minisign_tool.hpp"
#include "scratch.hpp"
#include "update/download_files.hpp"
#include "update/update_steps.hpp"

namespace orvak::app {
namespace {

namespace fs = std::filesystem;
using test::KeyPair;
using test::minisign;

// The key pairs are shared by the whole suite, while each test has its own folders and slot. A
// test signs `package` with one of the keys and passes the signature to download_and_install,
// which sends the bytes through the same steps as a real download.
class UpdateSignature : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Comes first, because both key pairs are made inside this folder.
    keys_ = new test::ScratchFolder;
    publisher_ = new KeyPair(test::make_minisign_key(keys_->path(), "publisher"));
    stranger_ = new KeyPair(test::make_minisign_key(keys_->path(), "stranger"));
  }
  static void TearDownTestSuite() {
    delete publisher_;
    delete stranger_;
    delete keys_;
  }
  void SetUp() override {
    // A key that could not be made shows as an empty public line. A fatal failure in SetUp keeps
    // the test body from running, so no test goes on with a missing key.
    ASSERT_FALSE(publisher_->public_line.empty()) << "minisign could not make a key";
    ASSERT_FALSE(stranger_->public_line.empty());
    // The signed copy lies outside the download folder but bears the same file name, since
    // minisign writes that name into its own trusted comment and the check compares it.
    fs::create_directories(package.parent_path());
    test::write_file(package, content);
  }

  // Downloads `bytes` as "pkg.deb" through begin and chunks, then asks for the install plan.
  std::expected<InstallPlan, std::string> download_and_install(
      std::string_view bytes, std::optional<std::string_view> signature,
      std::string_view key = publisher_->public_line) {
    // The announced total is the true size, so the size checks pass and a refusal comes from the
    // signature or the key. An error in an earlier step is handed on as it is.
    if (auto path = begin_update_download(slot, "pkg.deb", bytes.size(), folder); !path) {
      return std::unexpected(path.error());
    }
    // substr cuts the last piece short by itself: the 1021 bytes of `content` go out as ten chunks
    // of 100 and one of 21.
    for (std::size_t i = 0; i < bytes.size(); i += 100) {
      if (auto chunk = append_update_chunk(slot, test::encode_base64(bytes.substr(i, 100)));
          !chunk) {
        return std::unexpected(chunk.error());
      }
    }
    return prepare_update_install(slot, signature, key);
  }

  static inline test::ScratchFolder* keys_ = nullptr;
  static inline KeyPair* publisher_ = nullptr;
  static inline KeyPair* stranger_ = nullptr;

  test::ScratchFolder scratch;
  fs::path folder = scratch.path() / "orvak-update";
  // The publisher's copy, under the name the page downloads it as.
  fs::path package = scratch.path() / "published" / "pkg.deb";
  // 21 + 1000 = 1021 bytes, enough for several chunks and for a changed byte in the middle.
  std::string content = std::string("!<arch>\ndebian-binary") + std::string(1000, '\x7f');
  DownloadSlot slot;
};

TEST_F(UpdateSignature, APackageSignedForItsNameMovesOutOfThePagesReach) {
  // minisign's own trusted comment, and one of the publisher's that names the file among others.
  for (const std::optional<std::string>& comment :
       {std::optional<std::string>(), std::optional<std::string>("release 1.2\tfile:pkg.deb")}) {
    const std::string signature = minisign(*publisher_, package, comment);
    ASSERT_FALSE(signature.empty());
    // The second round uses the same slot and folder, so a finished plan must not block a new
    // begin, and the verified file of the first round has to give way to the new one.
    const auto plan = download_and_install(content, signature);
    // The message is put together only when the assertion fails, so error() is not called on a
    // result that holds a plan.
    ASSERT_TRUE(plan) << comment.value_or("minisign's own comment") << ": " << plan.error();
    EXPECT_EQ(plan->download_path, folder / "pkg.deb");
    EXPECT_EQ(plan->path, folder / ".verified-pkg.deb");
    EXPECT_FALSE(fs::exists(plan->download_path));
    EXPECT_EQ(test::read_file(plan->path), content);
    EXPECT_TRUE(plan->launch.through_opener);
    // The opener is given the verified path; the download path no longer exists by then.
    EXPECT_EQ(plan->launch.args, std::vector<std::string>{plan->path.string()});
  }
}

TEST_F(UpdateSignature, WindowsLineEndsPass) {
  std::string signature = minisign(*publisher_, package);
  std::string crlf;
  // Puts a carriage return before each line feed and copies everything else unchanged.
  for (char c : signature) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(download_and_install(content, crlf));
}

TEST_F(UpdateSignature, RefusalsStartNothingAndMoveNothing) {
  const std::string good = minisign(*publisher_, package, "orvak test\tfile:pkg.deb");
  const std::string legacy = minisign(*publisher_, package, std::nullopt, /*legacy=*/true);
  const std::string foreign = minisign(*stranger_, package);
  // The right key signs the right bytes here, so only the file field of the trusted comment can be
  // the ground for refusal.
  const auto for_name = [&](const std::string& comment) {
    return minisign(*publisher_, package, comment);
  };
  const std::string other_name = for_name("timestamp:1\tfile:other.deb\thashed");
  const std::string other_case = for_name("file:PKG.deb");
  const std::string name_prefix = for_name("file:pkg.de");
  const std::string no_name = for_name("orvak test package");
  const std::string two_names = for_name("file:pkg.deb\tfile:other.deb");
  // An empty text would be answered as a missing signature, so a failed run of the tool has to be
  // caught before the table is used.
  for (const auto* made : {&good, &legacy, &foreign, &other_name, &no_name, &two_names}) {
    ASSERT_FALSE(made->empty());
  }

  std::string flipped = content;
  // One bit changes and the length doesn't, so the size checks can't notice it.
  flipped[500] ^= 0x01;
  std::string tampered = good;
  // "orvak" becomes "evil!", five characters for five, and the layout of the signature stays
  // intact. The signature of the bytes still fits; what fails is minisign's second signature,
  // which covers the trusted comment.
  tampered.replace(tampered.find("orvak test"), 5, "evil!");
  std::string renamed = good;
  // Again the same length, 12 for 12, but this time the changed text is the file name.
  renamed.replace(renamed.find("file:pkg.deb"), 12, "file:pkg.exe");

  const struct {
    const char* label;
    std::string bytes;
    std::optional<std::string> signature;
    std::string key;
    std::string_view error;
  } cases[] = {
      {"flipped byte", flipped, good, publisher_->public_line, "update signature invalid"},
      {"legacy form", content, legacy, publisher_->public_line, "update signature invalid"},
      {"another key", content, foreign, publisher_->public_line, "update signature invalid"},
      {"signed for another name", content, other_name, publisher_->public_line,
       "update signature invalid"},
      {"name in another case", content, other_case, publisher_->public_line,
       "update signature invalid"},
      {"name cut short", content, name_prefix, publisher_->public_line, "update signature invalid"},
      {"no file field", content, no_name, publisher_->public_line, "update signature invalid"},
      {"two file fields", content, two_names, publisher_->public_line, "update signature invalid"},
      {"tampered trusted comment", content, tampered, publisher_->public_line,
       "update signature invalid"},
      {"name changed in the trusted comment", content, renamed, publisher_->public_line,
       "update signature invalid"},
      {"truncated", content, good.substr(0, good.size() / 2), publisher_->public_line,
       "update signature invalid"},
      {"last line cut", content, good.substr(0, good.size() - 10), publisher_->public_line,
       "update signature invalid"},
      {"not a signature", content, std::string("hello"), publisher_->public_line,
       "update signature invalid"},
      {"missing", content, std::nullopt, publisher_->public_line, "update signature missing"},
      {"empty", content, std::string(), publisher_->public_line, "update signature missing"},
      {"no key configured", content, good, "", "update signing key not configured"},
      {"unreadable key", content, good, "not a key", "update signing key not configured"},
  };
  // All rows share one slot and one folder, so each refusal must leave the slot open for the next
  // begin, which empties pkg.deb and fills it again.
  for (const auto& c : cases) {
    std::optional<std::string_view> signature;
    // The view points into the row, which outlives the call. An absent signature stays absent and
    // an empty one stays empty, so that both forms are tried.
    if (c.signature) signature = *c.signature;
    const auto plan = download_and_install(c.bytes, signature, c.key);
    ASSERT_FALSE(plan) << c.label;
    EXPECT_EQ(plan.error(), c.error) << c.label;
    EXPECT_TRUE(fs::exists(folder / "pkg.deb")) << c.label;
    EXPECT_FALSE(fs::exists(verified_package_path(folder / "pkg.deb"))) << c.label;
  }
}

TEST_F(UpdateSignature, TheCheckComesAfterTheSizeChecks) {
  const std::string good = minisign(*publisher_, package);
  // Announces 1022 bytes for a content of 1021. Signature and key are good, so the one byte that
  // never came is the only ground for refusal.
  ASSERT_TRUE(begin_update_download(slot, "pkg.deb", content.size() + 1, folder));
  ASSERT_TRUE(append_update_chunk(slot, test::encode_base64(content)));
  const auto plan = prepare_update_install(slot, good, publisher_->public_line);
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error(), size_mismatch_error);
}

}  // namespace
}  // namespace orvak::app
