// Runs under run-with-keyring: a private session bus with a real gnome-keyring-daemon.
#include "orvak/signin/vault.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include "child_process.hpp"
#include "orvak/signin/record.hpp"

using namespace orvak::signin;

namespace {

const std::string token = "abcdefghij0123456789";

// Writes an item the way another application's client would: through secret-tool, with the
// three attributes and whatever else that client adds.
void store_with_other_client(const std::string& secret, const std::vector<std::string>& extra) {
  // With sh -c, the first argument after the script becomes $0 and the rest become "$@". The
  // secret thus reaches secret-tool on its standard input, and printf '%s' adds no newline to it;
  // the label and the attributes are passed on as arguments. The shell's exit code is that of
  // secret-tool, the last command of the pipe.
  std::vector<std::string> argv = {"/bin/sh",
                                   "-c",
                                   "printf '%s' \"$0\" | secret-tool store \"$@\"",
                                   secret,
                                   "--label=other client",
                                   "service",
                                   vault_ids().service,
                                   "username",
                                   "shared",
                                   "target",
                                   "default"};
  // These continue the list of attributes, so they have to come as pairs of name and value.
  argv.insert(argv.end(), extra.begin(), extra.end());
  const auto result = orvak::test::run_child(argv, orvak::test::environment_with({}));
  ASSERT_EQ(result.exit_code, 0) << result.err;
}

// Gives the stored text without parsing it, so tests can look at text that load_shared_record
// would report as no record. The names in angle brackets keep a failed vault, a failed read and an
// absent secret apart.
std::string raw_secret() {
  const auto entry = open_vault_entry(vault_ids());
  if (!entry) return "<no vault>";
  const auto secret = entry->read_secret();
  if (!secret) return "<error>";
  return *secret ? std::string((*secret)->view()) : "<none>";
}

// All tests here work on the same entry of one keyring, so each must leave it empty for the next.
// The result is dropped, as some tests have nothing left to remove.
class VaultTest : public ::testing::Test {
 protected:
  void TearDown() override { (void)vault_remove_record(vault_ids()); }
};

TEST_F(VaultTest, StoreReadRemove) {
  auto nothing = load_shared_record(vault_ids());
  ASSERT_TRUE(nothing) << nothing.error().message;
  // Two levels: the outer result says whether the vault could be read, the inner one whether it
  // held a record.
  EXPECT_FALSE(*nothing) << "no entry is no record";
  EXPECT_TRUE(vault_remove_record(vault_ids())) << "removing nothing succeeds";

  const auto record = shared_record_new("u_1", token);
  ASSERT_TRUE(record);
  ASSERT_TRUE(vault_store_record(vault_ids(), shared_record_to_json(*record).view()));
  auto loaded = load_shared_record(vault_ids());
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->user_id(), "u_1");
  EXPECT_EQ((*loaded)->refresh_token(), token);
  EXPECT_EQ((*loaded)->updated_at(), record->updated_at());

  // Storing again replaces the secret of the same item.
  const auto second = shared_record_new("u_2", token);
  ASSERT_TRUE(vault_store_record(vault_ids(), shared_record_to_json(*second).view()));
  loaded = load_shared_record(vault_ids());
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->user_id(), "u_2");

  ASSERT_TRUE(vault_remove_record(vault_ids()));
  loaded = load_shared_record(vault_ids());
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(*loaded);
}

TEST_F(VaultTest, InvalidStoredTextIsNoRecordAndStays) {
  for (const std::string text :
       {"not json at all",
        R"({"v":2,"user_id":"u","refresh_token":"abcdefghij0123456789","updated_at":1})"}) {
    ASSERT_TRUE(vault_store_record(vault_ids(), text));
    const auto loaded = load_shared_record(vault_ids());
    ASSERT_TRUE(loaded) << "invalid text is not a store failure";
    EXPECT_FALSE(*loaded);
    // Compares the raw text, because an entry deleted by the load would also have given "no
    // record" above.
    EXPECT_EQ(raw_secret(), text) << "nothing deletes it on reading";
  }
}

TEST_F(VaultTest, ItemOfAnotherClientIsFoundAndReplaced) {
  // The record here is an array and not an object: the loader has to accept this form too, taking
  // the second element, u_9, as the user id.
  store_with_other_client(R"([1,"u_9",")" + token + R"(",7])",
                          {"application", "other-app", "xdg:schema", "org.other.Schema"});
  auto loaded = load_shared_record(vault_ids());
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->user_id(), "u_9");

  const auto record = shared_record_new("u_1", token);
  // Has to replace the other client's item although that one carries extra attributes. Adding a
  // second item would make the next load fail, as SeveralMatchingItemsAreAFailure shows.
  ASSERT_TRUE(vault_store_record(vault_ids(), shared_record_to_json(*record).view()));
  loaded = load_shared_record(vault_ids());
  ASSERT_TRUE(loaded && *loaded) << "still one item: " << (loaded ? "" : loaded.error().message);
  EXPECT_EQ((*loaded)->user_id(), "u_1");
}

TEST_F(VaultTest, SeveralMatchingItemsAreAFailure) {
  // The differing application attribute makes secret-tool keep two items, while both still match
  // the three attributes the vault looks for. Each operation then fails instead of picking one of
  // them.
  store_with_other_client("one", {"application", "a"});
  store_with_other_client("two", {"application", "b"});
  EXPECT_FALSE(load_shared_record(vault_ids()));
  EXPECT_FALSE(vault_store_record(vault_ids(), "x"));
  EXPECT_FALSE(vault_remove_record(vault_ids()));
  // Clean up for the other tests of this store.
  const auto result =
      orvak::test::run_child({"/usr/bin/secret-tool", "clear", "service", vault_ids().service},
                             orvak::test::environment_with({}));
  // The clear must work: TearDown's own removal fails while two items match, and they would break
  // the tests that follow.
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(VaultTest, SecretThatIsNotUtf8IsAFailure) {
  // Neither byte can occur in UTF-8 text.
  store_with_other_client("\xff\xfe", {});
  const auto loaded = load_shared_record(vault_ids());
  EXPECT_FALSE(loaded) << "not UTF-8 is no vault, not no record";
}

TEST_F(VaultTest, OtherServiceNameIsAnotherEntry) {
  const VaultIds other{"org.example.other", "shared"};
  ASSERT_TRUE(vault_store_record(other, "x"));
  const auto mine = load_shared_record(vault_ids());
  ASSERT_TRUE(mine);
  EXPECT_FALSE(*mine);
  // TearDown only clears the entry of vault_ids(), so this one has to be removed here.
  EXPECT_TRUE(vault_remove_record(other));
}

// In a store of its own: the collection stays locked, as unlocking it would prompt.
TEST(VaultLocked, LockedCollectionIsAFailureWithoutAPrompt) {
  const auto record = shared_record_new("u_1", token);
  // Has to come before the lock, since storing into the locked collection fails, as checked below.
  ASSERT_TRUE(vault_store_record(vault_ids(), shared_record_to_json(*record).view()));
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr);
  // Service.Lock by object path; gnome-keyring locks without a prompt.
  GVariant* reply = g_dbus_proxy_call_sync(
      G_DBUS_PROXY(service), "Lock",
      g_variant_new_parsed("([objectpath '/org/freedesktop/secrets/collection/login'],)"),
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  ASSERT_NE(reply, nullptr) << (error ? error->message : "");
  g_variant_unref(reply);
  g_object_unref(service);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(load_shared_record(vault_ids())) << "a locked item";
  EXPECT_FALSE(vault_store_record(vault_ids(), "x"));
  EXPECT_FALSE(vault_remove_record(vault_ids()));
  // No item exists under this service name, so the failure comes from creating one and not from
  // finding a locked one.
  EXPECT_FALSE(vault_store_record(VaultIds{"org.example.fresh", "shared"}, "x"))
      << "a new item in a locked collection";
  // One limit for the four calls together; a call waiting for somebody to answer a prompt would
  // run past it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
      << "no prompt waited for";
}

// Runs under run-with-keyring --no-secret-service and --no-session-bus.
TEST(VaultUnreachable, EveryOperationIsNoVault) {
  const auto start = std::chrono::steady_clock::now();
  const auto loaded = load_shared_record(vault_ids());
  ASSERT_FALSE(loaded);
  EXPECT_FALSE(loaded.error().message.empty());
  EXPECT_FALSE(vault_store_record(vault_ids(), "x"));
  EXPECT_FALSE(vault_remove_record(vault_ids()));
  EXPECT_FALSE(open_vault_entry(vault_ids()));
  // The limit covers all four operations, so none of them may hang on a bus or service that is not
  // there.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
