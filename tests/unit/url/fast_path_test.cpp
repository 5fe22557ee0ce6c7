// The fast path against the full state machine: where it takes an input its Url (serialization,
// offsets, host kind, port) must be the state machine's, with or without a base; inputs that
// the preprocessing would change, that carry credentials or an IPv6 address, or that fail, must
// be left to the state machine.
#include "fast_path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "orvak/url/url.hpp"
#include "parser.hpp"

namespace {

struct FastCase {
  const char* name;
  std::string input;
  bool taken;
};

const FastCase cases[] = {
    // Taken: the shapes the program parses all day, and the steps the fast path does itself.
    {"panel", "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15", true},
    {"host only", "https://app.orvak.io", true},
    {"upper-case scheme and host", "HTTPS://App.Orvak.IO/Path", true},
    {"other special schemes", "ws://a.b/c", true},
    {"ftp with default port", "ftp://h:21/", true},
    {"default port dropped", "https://h:443/x", true},
    {"port kept, leading zeros", "http://h:0008080/x", true},
    {"empty port", "https://h:/x", true},
    {"port ends at query", "https://h:81?q", true},
    {"port 65535", "https://h:65535", true},
    {"query and fragment without path", "https://h?q#f", true},
    {"fragment only", "https://h#f", true},
    {"backslashes are slashes", "https://h\\a\\b", true},
    {"backslash in query stays", "https://h/a?b\\c", true},
    {"dot segments", "https://h/a/./b/../c", true},
    {"encoded dot segments", "https://h/a/%2e/b/%2E%2e/.%2E/c", true},
    {"dot-dot above the root", "https://h/../../x", true},
    {"trailing dot-dot", "https://h/a/b/..", true},
    {"trailing dot", "https://h/a/.", true},
    {"dot-dot before query", "https://h/a/..?q", true},
    {"dot-dot with backslash", "https://h/a/..\\b", true},
    {"almost dot segments", "https://h/.../..a/%2e%2f/.x", true},
    {"empty segments", "https://h//a//", true},
    {"encoded in path", "https://h/a b\"<>^`{}|\x01\x7F", true},
    {"encoded in query", "https://h/?a b\"<>'`{}^|\x7F", true},
    {"encoded in fragment", "https://h/#a b\"<>`#\x01{}'", true},
    {"percent signs stay", "https://h/%zz?%41#%", true},
    {"question mark in query and fragment", "https://h/?a?b#c?d", true},
    {"hyphens and underscores", "https://-a_b-.c--d.e", true},
    {"trailing dot in host", "https://a.b./", true},
    {"empty labels", "https://a..b/", true},
    {"dots only", "https://../", true},
    {"number not last", "https://1.2.3.b/", true},
    {"last label a number and a letter", "https://a.1b/", true},
    {"last label a letter and a number", "https://a.b1/", true},
    {"last label after two dots", "https://a.1../", true},
    {"xn inside a label", "https://axn--b.c/", true},
    {"space inside", "https://h/a b?c d#e f", true},

    // Hosts that need more than lower-casing: the full host parser, inside the fast path.
    {"internationalised host", "https://bücher.orvak.io/", true},
    {"percent-encoded internationalised host", "https://b%C3%BCcher.de/", true},
    {"ideographic full stop",
     "https://a\xE3\x80\x82"
     "b/",
     true},
    {"ace label first", "https://xn--bcher-kva.orvak.io/", true},
    {"ace label last", "https://a.xn--p1ai/", true},
    {"ace label upper case", "https://a.XN--P1AI.b/", true},
    {"ace label not punycode", "https://xn--a.b/", true},
    {"IPv4", "http://127.0.0.1:8080/", true},
    {"IPv4 with final dot", "http://1.2.3.4./", true},
    {"IPv4 in hex and two parts", "http://0x7F.1/", true},
    {"percent in host", "https://a%41.b/", true},
    {"host code point outside the plain set", "https://a!b/", true},

    // Left to the state machine.
    {"numeric last label", "https://a.123/", false},
    {"numeric label before final dot", "https://a.1./", false},
    {"hex last label", "https://a.0x1f/", false},
    {"bare 0x", "https://a.0x/", false},
    {"IPv4 out of range", "http://256.0.0.1/", false},
    {"invalid UTF-8 in host",
     "https://b\xFF"
     "cher/",
     false},
    {"credentials", "https://u:p@h/", false},
    {"at sign after port", "https://h:1@g/", false},
    {"percent-encoded at sign", "https://a%40b/", false},
    {"IPv6", "https://[::1]/", false},
    {"closing bracket", "https://a]b/", false},
    {"host missing", "https://?q", false},
    {"host missing before port", "https://:443/", false},
    {"forbidden code point", "https://a^b/", false},
    {"port out of range", "https://h:65536/", false},
    {"port not a number", "https://h:8o/", false},
    {"tab inside", "https://h/a\tb", false},
    {"newline in host", "https://a\n.b/", false},
    {"leading space", " https://h/", false},
    {"trailing space", "https://h/ ", false},
    {"trailing control", "https://h/\x01", false},
    {"non-ASCII in path", "https://h/ü", false},
    {"invalid UTF-8 in query", "https://h/?\xFF", false},
    {"file", "file://h/x", false},
    {"non-special scheme", "foo://h/x", false},
    {"one slash", "https:/h/x", false},
    {"three slashes", "https:///h/x", false},
    {"backslashes after the scheme", "https:\\\\h/x", false},
    {"no slashes", "https:h", false},
    {"relative", "/a/b", false},
    {"NUL in host", std::string("https://a\0b/", 12), false},
};

// GoogleTest finds this through the namespace of FastCase, so it has to stay beside it. Without
// it, a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const FastCase& c, std::ostream* out) {
  *out << c.name;
}

class FastPathTest : public testing::TestWithParam<FastCase> {};

// Checks first whether the fast path takes the input as the row says, and then, for an input it
// took, that the state machine builds an equal Url under each of three bases.
TEST_P(FastPathTest, AgreesWithTheStateMachine) {
  const auto& c = GetParam();
  // The fast path isn't given a base, so it may take only inputs on which a base has no effect.
  // "https:h" is not one of them: against an https base it is a relative reference. The file base
  // adds one with another scheme and a drive letter.
  const auto base = orvak::url::parse("https://app.orvak.io/app/dictionary?x=1");
  ASSERT_TRUE(base);
  const auto file_base = orvak::url::parse("file:///C:/a");
  ASSERT_TRUE(file_base);
  // An exact-size copy, so that a read past the end shows under the address sanitizer.
  const std::unique_ptr<char[]> exact(new char[c.input.size()]);
  // No terminator is copied. c.input keeps a NUL behind its last character, so reading one too far
  // there would stay within its buffer and go unnoticed.
  std::copy(c.input.begin(), c.input.end(), exact.get());
  const std::string_view input(exact.get(), c.input.size());

  const auto fast = orvak::url::FastPath::parse(input);
  // Not fatal, so an input that was taken against the row's word is still compared below.
  EXPECT_EQ(fast.has_value(), c.taken);
  // For an input that was left alone there is nothing to compare, and what the state machine makes
  // of it is not checked.
  if (!fast) return;
  // The cast gives the null pointer the same type as the other two, without which the list would
  // have no common element type. Null stands for parsing without a base.
  for (const orvak::url::Url* b :
       {static_cast<const orvak::url::Url*>(nullptr), &*base, &*file_base}) {
    const auto full = orvak::url::detail::parse_with_state_machine(input, b);
    // An input that the state machine refuses must never be taken by the fast path, so failure
    // here is an error of its own.
    ASSERT_TRUE(full) << full.error().what;
    EXPECT_EQ(fast->href(), full->href());
    EXPECT_TRUE(*fast == *full) << "same href, different offsets or fields";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FastPathTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<FastCase>& row) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and wants each one once. "port 65535" becomes "port_65535", and
                           // two rows whose names differ only in punctuation would clash.
                           std::string name;
                           for (const char ch : std::string(row.param.name)) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

}  // namespace
