// The reader of minisign's text forms, on a signature file and a public key made by the minisign
// tool (with a key made for this table alone; the same file seeds the signature fuzzer).
#include <gtest/gtest.h>

#include <string>

#include "update/minisign_text.hpp"

namespace orvak::app::minisign {
namespace {

const std::string untrusted = "untrusted comment: signature from minisign secret key";
const std::string signature =
    "RUTiaKBQagGFYW1b3NV2K5ktDoK39ocumkqtWZpB+VMksk0RQk8heNMzMMti6IOYeO64hwy6mHrSSGMJKr7hMsWuFGd6+"
    "WA3NwA=";
// The same key's signature in the legacy form ("Ed").
const std::string legacy_signature =
    "RWTiaKBQagGFYXvb5VW33+MdAyh98IMI3SluEos/7b3FLU+WFOEFsckvAZ0KWdnPr0jDI+G7hiVVCEE72rgz+K/"
    "DIZedpAY6EgI=";
const std::string trusted = "trusted comment: timestamp:1700000000\tfile:pkg.deb\thashed";
const std::string global =
    "FfA/jnzG5ZJxK98YjdH4A+XuTvSJq7h5bmurthWVc+QT3cICPWwEEnvRafEi4FG2g1L+jQZYgoNuUT7s6IiECA==";
const std::string public_key = "RWTiaKBQagGFYQB6HGCpZVEjJliXgZ+Ed7WDexOXlFYlp64d+03+s1D0";

std::string file(const std::string& sig, const std::string& glob, const std::string& end = "\n") {
  return untrusted + end + sig + end + trusted + end + glob + end;
}

// Every `from` of `text` spelt as the byte `to`.
std::string respelt(std::string text, char from, char to) {
  for (char& c : text) c = c == from ? to : c;
  return text;
}

TEST(MinisignText, SignatureFilesThatRead) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"line feeds", file(signature, global)},
      {"carriage returns and line feeds", file(signature, global, "\r\n")},
      {"empty lines after the last", file(signature, global) + "\n\r\n\n"},
      {"no line end after the last",
       file(signature, global).substr(0, file(signature, global).size() - 1)},
  };
  for (const auto& c : cases) {
    const auto read = parse_signature_file(c.text);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read->trusted_comment, "timestamp:1700000000\tfile:pkg.deb\thashed") << c.name;
    EXPECT_EQ(read->key_id[0], 0xe2) << c.name;
  }
}

TEST(MinisignText, SignatureFilesThatDoNotRead) {
  std::string other_algorithm = signature;
  other_algorithm[2] = 'V';  // "EU" in place of "ED"
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      // libsodium 1.0.18 alone reads every byte from 0x80 up as a slash.
      {"0x80 in place of a slash", file(signature, respelt(global, '/', '\x80'))},
      {"0xff in place of a slash", file(signature, respelt(global, '/', '\xff'))},
      {"a padding bit set", file(signature, global.substr(0, global.size() - 3) + "B==")},
      {"the padding missing", file(signature, global.substr(0, global.size() - 2))},
      {"a blank inside the base64",
       file(signature.substr(0, 20) + " " + signature.substr(20), global)},
      {"a blank after the base64", file(signature + " ", global)},
      {"the legacy form", file(legacy_signature, global)},
      {"another algorithm", file(other_algorithm, global)},
      {"a global signature of 48 bytes", file(signature, global.substr(0, 64))},
      {"no trusted comment prefix",
       untrusted + "\n" + signature + "\ntimestamp:1\n" + global + "\n"},
      {"an empty line inside",
       untrusted + "\n\n" + signature + "\n" + trusted + "\n" + global + "\n"},
      {"a fifth line", file(signature, global) + "more\n"},
      {"three lines", untrusted + "\n" + signature + "\n" + trusted + "\n"},
      {"nothing", ""},
  };
  for (const auto& c : cases) EXPECT_FALSE(parse_signature_file(c.text)) << c.name;
}

TEST(MinisignText, PublicKeyLines) {
  EXPECT_TRUE(parse_public_key(public_key));
  EXPECT_TRUE(parse_public_key("  " + public_key + "\r\n"));
  EXPECT_FALSE(parse_public_key(respelt(public_key, '+', '\xfe')));
  EXPECT_FALSE(parse_public_key(public_key.substr(4)));
  EXPECT_FALSE(parse_public_key(signature));
}

}  // namespace
}  // namespace orvak::app::minisign
