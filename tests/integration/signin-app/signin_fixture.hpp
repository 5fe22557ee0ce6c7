// A fresh sign-in directory, a local sign-in service and a clean secret-store entry per test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "orvak/signin/context.hpp"
#include "orvak/signin/record.hpp"
#include "orvak/signin/vault.hpp"
#include "orvak/test/mock_signin_service.hpp"

namespace orvak::test {

// Gives each test a private directory under /tmp, its own mock service and an emptied vault entry,
// plus helpers that put records, lock files and stamps in place and read them back. Files are kept
// apart by the directory, but the vault helpers share the one entry named by vault_ids(), so the
// record is removed both before and after a test. SetUp only names dir_; the helpers that write
// files into it create it first.
class SigninFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/orvak-signin-app-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dir_ = root_ / "signin";
    ASSERT_TRUE(server_.running());
    (void)signin::vault_remove_record(signin::vault_ids());
  }
  void TearDown() override {
    (void)signin::vault_remove_record(signin::vault_ids());
    std::filesystem::remove_all(root_);
  }

  signin::SigninContext context() const {
    return signin::make_signin_context(dir_, server_.base_address());
  }

  static std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }

  void store_record(const std::string& user, const std::string& refresh) {
    const auto record = signin::shared_record_new(user, refresh);
    ASSERT_TRUE(record);
    ASSERT_TRUE(signin::vault_store_record(signin::vault_ids(),
                                           signin::shared_record_to_json(*record).view()));
  }
  static void store_raw(const std::string& text) {
    ASSERT_TRUE(signin::vault_store_record(signin::vault_ids(), text));
  }
  static std::string raw_secret() {
    const auto entry = signin::open_vault_entry(signin::vault_ids());
    if (!entry) return "<no vault>";
    const auto secret = entry->read_secret();
    if (!secret) return "<error>";
    return *secret ? std::string((*secret)->view()) : "<none>";
  }
  static std::optional<signin::SharedRecord> parse_stored_record() {
    return signin::parse_shared_record(raw_secret());
  }

  // A lock file with a fresh time stamp: to every taker it is held by a live application.
  void hold_lock_forever() {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "device.lock") << "other";
  }
  bool lock_file_exists() const { return std::filesystem::exists(dir_ / "device.lock"); }

  void write_stamp(const std::string& text) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "signed-out-at") << text;
  }

  std::filesystem::path root_, dir_;
  MockSigninService server_;
};

}  // namespace orvak::test
