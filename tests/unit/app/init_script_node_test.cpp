// The quoted literal must read back, in the page's script engine, as exactly the text that was
// quoted. Node's engine applies the same string-literal grammar as the webview's.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "orvak/app/init_script.hpp"

namespace orvak::app {
namespace {

// Makes a round trip through a real engine: the inputs are quoted into a script array, node prints
// that array as JSON, and the parsed strings must equal the inputs.
TEST(QuoteScriptStringInEngine, ReadsBackExactly) {
  const char* node = std::getenv("ORVAK_TEST_NODE");
  // An unset or empty variable skips the test, so machines without node do not fail.
  if (node == nullptr || *node == '\0') GTEST_SKIP() << "node is not available";
  std::vector<std::string> inputs = {
      "",
      "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15",
      R"(quote " backslash \ single ' end)",
      "lf\n cr\r tab\t vt\v ff\f bs\b esc\x1b del\x7f",
      std::string("nul\0"
                  "0 nul\0"
                  "9 nul\0"
                  "x",
                  16),
      "\xC2\x85 \xE2\x80\xA8 \xE2\x80\xA9 \xE2\x80\x8C \xEF\xBB\xBF",
      "\xD9\x88\xD8\xA7\xDA\x98\xD9\x87\xE2\x80\x8C\xD9\x86\xD8\xA7\xD9\x85\xD9\x87\xD9\x94",
      "\xF0\x9F\x93\x96 \xF3\xA0\x80\x81 </script><!--",
      "${template} `backtick` \\u{41}",
  };
  const std::string path = testing::TempDir() + "quote_check.js";
  {
    // The inner scope closes the stream, so the whole script is on disk before node opens it.
    std::ofstream js(path);
    // Strict mode turns old octal escapes into syntax errors, so a NUL written as \0 right before
    // a digit would stop the script.
    js << "\"use strict\";\nconst values = [\n";
    for (const auto& input : inputs) js << quote_script_string(input) << ",\n";
    js << "];\nprocess.stdout.write(JSON.stringify(values));\n";
  }
  const std::string command = std::string(node) + " " + path;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // pclose waits for node and gives its exit status, so a script that does not parse is reported
  // here, before its output is read as JSON.
  ASSERT_EQ(pclose(pipe), 0) << output;
  const auto values = nlohmann::json::parse(output);
  ASSERT_EQ(values.size(), inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(values[i].get<std::string>(), inputs[i]) << "input " << i;
  }
}

}  // namespace
}  // namespace orvak::app
