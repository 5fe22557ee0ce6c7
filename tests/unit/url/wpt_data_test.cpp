// The web-platform-tests URL data: every parse result and every expected failure of
// urltestdata.json, and every case of toascii.json. Each input is copied into a heap buffer of
// exactly its size so that ASan reports any read past its end.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "orvak/url/url.hpp"

namespace {

using nlohmann::json;

// Cases whose expected result the parser cannot give because of libidn2. Two kinds:
// - libidn2 applies IDNA2008's validity rules, not UTS 46's: it refuses symbols that UTS 46
//   allows (emoji and other NV8 code points) and "--" in the third and fourth positions or a
//   hyphen at either end of a Unicode label. The parser refuses such a host (fails closed) where
//   the webview, whose ICU accepts it, would navigate.
// - libidn2 has Unicode 15.0 tables, as does ICU 72, the webview's IDNA on Debian 12; the data
//   expects later tables. Here the parser gives the same answer as the webview.
// Keyed by input (toascii.json: by host). A listed case that starts to match fails the test too,
// so the table never hides a fixed case.
const std::map<std::string, std::string>& idna_divergences() {
  static const std::map<std::string, std::string> table = {
      // urltestdata.json
      {"ftp://%e2%98%83", "IDNA2008: U+2603 (snowman) is DISALLOWED"},
      {"https://%e2%98%83", "IDNA2008: U+2603 (snowman) is DISALLOWED"},
      // toascii.json
      {"a†--", "IDNA2008: \"--\" in positions 3 and 4 (and U+2020 is DISALLOWED)"},
      {"-†", "IDNA2008: a label may not begin with \"-\" (and U+2020 is DISALLOWED)"},
      {"x01234567890123456789012345678901234567890123456789012345678901†",
       "IDNA2008: U+2020 (dagger) is DISALLOWED"},
      {"www.lookout‧net", "IDNA2008: U+2027 is DISALLOWED"},
      {"♥.net", "IDNA2008: U+2665 (heart) is DISALLOWED"},
      {"look\xE1\xA0\x8Eout.net", "Unicode 15.0 tables: U+180E is DISALLOWED, later ignored"},
      {"look\xE2\x81\xABout.net", "Unicode 15.0 tables: U+206B is DISALLOWED, later ignored"},
      {"Ӏ.com", "Unicode 15.0 tables: U+04C0 is DISALLOWED, later mapped to U+04CF"},
      {"\xF0\xAF\xA1\xA8.com", "Unicode 15.0 tables: U+2F868 is DISALLOWED, later mapped"},
      {"Ↄ.com", "Unicode 15.0 tables: U+2183 is DISALLOWED, later mapped to U+2184"},
      {"ẞ.com", "Unicode 15.0 tables: U+1E9E maps to \"ss\", later to U+00DF"},
      {"ẞ.foo.com", "Unicode 15.0 tables: U+1E9E maps to \"ss\", later to U+00DF"},
  };
  return table;
}

json load(const char* name) {
  std::ifstream in(std::string(ORVAK_WPT_URL_DIR) + "/" + name);
  EXPECT_TRUE(in) << "cannot open " << name;
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

class ExactBuffer {
 public:
  explicit ExactBuffer(const std::string& s) : size_(s.size()), data_(new char[s.size()]) {
    std::copy(s.begin(), s.end(), data_.get());
  }
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> data_;
};

std::expected<orvak::url::Url, orvak::url::ParseError> parse_exact(
    const std::string& input, const orvak::url::Url* base = nullptr) {
  const ExactBuffer buffer(input);
  return orvak::url::parse(buffer.view(), base);
}

// Compares one parse outcome with the expected one; returns the differences, empty on a match.
std::string compare(const json& c) {
  const std::string input = c.at("input");
  std::optional<orvak::url::Url> base;
  if (c.contains("base") && !c.at("base").is_null()) {
    auto parsed = parse_exact(c.at("base"));
    if (!parsed) return c.value("failure", false) ? "" : "base does not parse";
    base = *parsed;
  }
  const auto url = parse_exact(input, base ? &*base : nullptr);
  if (c.value("failure", false))
    return url ? "parsed as " + url->href() + ", expected failure" : "";
  if (!url) return "failed (" + url.error().what + "), expected " + c.at("href").get<std::string>();
  std::string diff;
  const auto check = [&](const char* key, const std::string& got) {
    if (c.contains(key) && c.at(key).get<std::string>() != got) {
      diff += std::string(" ") + key + ": got \"" + got + "\" expected \"" +
              c.at(key).get<std::string>() + "\";";
    }
  };
  check("href", url->href());
  check("protocol", url->protocol());
  check("username", std::string(url->username()));
  check("password", std::string(url->password()));
  check("host", url->host_and_port());
  check("hostname", url->hostname());
  check("port", url->port_text());
  check("pathname", url->pathname());
  check("search", url->search());
  check("hash", url->hash());
  check("origin", url->origin());
  return diff;
}

void run_cases(const std::vector<json>& cases) {
  int checked = 0;
  for (const auto& c : cases) {
    const std::string input = c.at("input");
    const std::string diff = compare(c);
    ++checked;
    const auto listed = idna_divergences().find(c.value("key", input));
    if (listed != idna_divergences().end()) {
      EXPECT_FALSE(diff.empty()) << "listed as a libidn2 divergence but now matches: "
                                 << json(input).dump();
      continue;
    }
    EXPECT_TRUE(diff.empty()) << json(input).dump()
                              << (c.contains("base") ? " base " + c.at("base").dump() : "") << ":"
                              << diff;
  }
  EXPECT_GT(checked, 0);
}

TEST(WptUrl, UrlTestData) {
  std::vector<json> cases;
  for (const auto& c : load("urltestdata.json")) {
    if (c.is_object()) cases.push_back(c);
  }
  run_cases(cases);
}

// toascii.json gives hosts; each is checked through a whole URL, as the web-platform tests do.
TEST(WptUrl, ToAscii) {
  std::vector<json> cases;
  for (const auto& c : load("toascii.json")) {
    if (!c.is_object()) continue;
    const std::string input = c.at("input");
    json url_case = {{"input", "https://" + input + "/x"}, {"key", input}};
    if (c.at("output").is_null()) {
      url_case["failure"] = true;
    } else {
      const std::string out = c.at("output");
      url_case["href"] = "https://" + out + "/x";
      url_case["host"] = out;
      url_case["hostname"] = out;
      url_case["pathname"] = "/x";
    }
    cases.push_back(url_case);
  }
  run_cases(cases);
}

// A parser result reparsed gives itself back: the serializer writes what the parser reads.
TEST(WptUrl, HrefReparsesToItself) {
  for (const auto& c : load("urltestdata.json")) {
    if (!c.is_object() || c.value("failure", false) || !c.contains("href")) continue;
    const std::string href = c.at("href");
    const auto again = parse_exact(href);
    ASSERT_TRUE(again) << href;
    EXPECT_EQ(again->href(), href);
  }
}

}  // namespace
