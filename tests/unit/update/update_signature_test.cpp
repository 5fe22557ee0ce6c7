// The authenticity check, with keys and signatures made by the minisign tool itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base64_encode.hpp"
#include "scratch.hpp"
#include "update/update_steps.hpp"

namespace orvak::app {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

struct KeyPair {
  fs::path secret;
  std::string public_line;  // the base64 line of the .pub file
};

KeyPair make_key(const fs::path& folder, const std::string& name) {
  const fs::path pub = folder / (name + ".pub");
  const fs::path key = folder / (name + ".key");
  if (run("minisign -G -W -f -p " + quoted(pub) + " -s " + quoted(key)) != 0) return {};
  const std::string text = read_file(pub);
  const auto start = text.find('\n') + 1;
  return {key, text.substr(start, text.find('\n', start) - start)};
}

// The text of the .minisig file that `key` makes for `package`.
std::string sign(const KeyPair& key, const fs::path& package, bool legacy = false) {
  const fs::path sig = package.string() + ".minisig";
  fs::remove(sig);
  if (run(std::string("minisign -S") + (legacy ? " -l" : "") + " -s " + quoted(key.secret) +
          " -m " + quoted(package) + " -x " + quoted(sig) + " -t 'orvak test package'") != 0) {
    return {};
  }
  return read_file(sig);
}

class UpdateSignature : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keys_ = new test::ScratchFolder;
    publisher_ = new KeyPair(make_key(keys_->path(), "publisher"));
    stranger_ = new KeyPair(make_key(keys_->path(), "stranger"));
  }
  static void TearDownTestSuite() {
    delete publisher_;
    delete stranger_;
    delete keys_;
  }
  void SetUp() override {
    ASSERT_FALSE(publisher_->public_line.empty()) << "minisign could not make a key";
    ASSERT_FALSE(stranger_->public_line.empty());
    write_file(package, content);
  }

  // Downloads `bytes` through begin and chunks, then asks for the install plan.
  std::expected<InstallPlan, std::string> download_and_install(
      std::string_view bytes, std::optional<std::string_view> signature,
      std::string_view key = publisher_->public_line) {
    if (auto path = begin_update_download(slot, "pkg.deb", bytes.size(), scratch.path()); !path) {
      return std::unexpected(path.error());
    }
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
  fs::path package = scratch.path() / "signed.deb";
  std::string content = std::string("!<arch>\ndebian-binary") + std::string(1000, '\x7f');
  DownloadSlot slot;
};

TEST_F(UpdateSignature, APackageSignedByThePublisherPasses) {
  for (const bool legacy : {false, true}) {
    const std::string signature = sign(*publisher_, package, legacy);
    ASSERT_FALSE(signature.empty());
    const auto plan = download_and_install(content, signature);
    ASSERT_TRUE(plan) << (legacy ? "legacy: " : "prehashed: ") << plan.error();
    EXPECT_EQ(plan->path, scratch.path() / "pkg.deb");
    EXPECT_EQ(plan->launch.program, "xdg-open");
  }
}

TEST_F(UpdateSignature, WindowsLineEndsPass) {
  std::string signature = sign(*publisher_, package);
  std::string crlf;
  for (char c : signature) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(download_and_install(content, crlf));
}

TEST_F(UpdateSignature, RefusalsStartNothing) {
  const std::string good = sign(*publisher_, package);
  const std::string legacy = sign(*publisher_, package, true);
  const std::string foreign = sign(*stranger_, package);
  ASSERT_FALSE(good.empty());
  ASSERT_FALSE(legacy.empty());
  ASSERT_FALSE(foreign.empty());

  std::string flipped = content;
  flipped[500] ^= 0x01;
  std::string tampered = good;
  tampered.replace(tampered.find("orvak test package"), 5, "evil!");
  std::string tampered_legacy = legacy;
  tampered_legacy.replace(tampered_legacy.find("orvak test package"), 5, "evil!");

  const struct {
    const char* label;
    std::string bytes;
    std::optional<std::string> signature;
    std::string key;
    std::string_view error;
  } cases[] = {
      {"flipped byte", flipped, good, publisher_->public_line, "update signature invalid"},
      {"flipped byte, legacy", flipped, legacy, publisher_->public_line,
       "update signature invalid"},
      {"another key", content, foreign, publisher_->public_line, "update signature invalid"},
      {"tampered trusted comment", content, tampered, publisher_->public_line,
       "update signature invalid"},
      {"tampered trusted comment, legacy", content, tampered_legacy, publisher_->public_line,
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
  for (const auto& c : cases) {
    std::optional<std::string_view> signature;
    if (c.signature) signature = *c.signature;
    const auto plan = download_and_install(c.bytes, signature, c.key);
    ASSERT_FALSE(plan) << c.label;
    EXPECT_EQ(plan.error(), c.error) << c.label;
  }
}

TEST_F(UpdateSignature, TheCheckComesAfterTheSizeChecks) {
  const std::string good = sign(*publisher_, package);
  ASSERT_TRUE(begin_update_download(slot, "pkg.deb", content.size() + 1, scratch.path()));
  ASSERT_TRUE(append_update_chunk(slot, test::encode_base64(content)));
  const auto plan = prepare_update_install(slot, good, publisher_->public_line);
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.error(), size_mismatch_error);
}

}  // namespace
}  // namespace orvak::app
