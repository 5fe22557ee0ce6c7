/*
 * Checks the lookup of stored files and the HTTP-like answer built from it. Assets maps exact path
 * keys to contents, and asset_response adds the host check, the status and the content type.
 */
#include <gtest/gtest.h>

#include "assets_http.hpp"

namespace orvak::shell::detail {
namespace {

TEST(AssetScheme, ServesOnlyStoredFilesOnItsHost) {
  Assets assets;
  assets.insert("/index.html", "<!doctype html>");
  struct Case {
    const char* name;
    const char* host;
    const char* path;
    int status;
  } cases[] = {
      {"the stub page", "localhost", "/index.html", 200},
      {"the root", "localhost", "/", 404},
      {"another path", "localhost", "/other.html", 404},
      {"a path in another case", "localhost", "/INDEX.html", 404},
      {"another host", "example", "/index.html", 404},
      {"no path", "localhost", "", 404},
  };
  // Nothing is mapped or folded: "/" does not lead to index.html, and a path in another case is a
  // 404.
  for (const auto& c : cases) {
    auto r = asset_response(assets, c.host, c.path);
    EXPECT_EQ(r.status, c.status) << c.name;
  }
  auto ok = asset_response(assets, "localhost", "/index.html");
  EXPECT_EQ(ok.body, "<!doctype html>");
  EXPECT_EQ(ok.content_type, "text/html");
}

TEST(AssetScheme, AssetLookupAnswersNothingForUnknownKeys) {
  Assets assets;
  assets.insert("/index.html", "x");
  EXPECT_EQ(assets.get("/index.html"), "x");
  // The leading slash is part of the key.
  EXPECT_FALSE(assets.get("index.html"));
  EXPECT_FALSE(assets.get("/index.htm"));
}

}  // namespace
}  // namespace orvak::shell::detail
