#pragma once
// The end-to-end driver in one include. A test, registered with orvak_add_e2e_gtest (see
// tests/support/e2e/CMakeLists.txt), runs inside tests/support/e2e/in-sandbox and goes like this:
//
//   if (!e2e::in_sandbox()) GTEST_SKIP() << "run through in-sandbox (ctest does)";
//   auto program = e2e::program_from_env("ORVAK_PROGRAM");   // set by the test's ENVIRONMENT
//   if (!program) GTEST_SKIP() << "orvak-dictionary is not built";
//   auto server = e2e::Server::start({.pages = {pages_dir}, .routes = e2e::Json::parse(R"([
//       {"method": "POST", "path": "/api/sso/ticket", "body": {"ticket": "0123456789abcdef"}}])")});
//   ASSERT_TRUE(server) << server.error();
//   auto app = e2e::Process::start({.argv = {program->string(), "https://app.orvak.test/t/page.html"},
//                                   .env = {{"LANG", "fa_IR.UTF-8"}}});
//   auto seen = server->wait_for_report(e2e::report_where("kind", "globals"), 30s);
//   ASSERT_TRUE(seen) << app->describe() << server->describe();
//   auto x = e2e::XSession::open();
//   auto window = x->wait_for_window_of(app->pid(), 15s);    // title, maximized, size, focus
//
// Pages live in <pages_dir>/<host>/<path>, include <script src="/__harness/report.js"></script>
// and call __report({...}); the server answers the routes first, then the pages, else 404.
#include "orvak/e2e/paths.hpp"     // IWYU pragma: export
#include "orvak/e2e/process.hpp"   // IWYU pragma: export
#include "orvak/e2e/server.hpp"    // IWYU pragma: export
#include "orvak/e2e/sound.hpp"     // IWYU pragma: export
#include "orvak/e2e/standins.hpp"  // IWYU pragma: export
#include "orvak/e2e/wait.hpp"      // IWYU pragma: export
#include "orvak/e2e/x11.hpp"       // IWYU pragma: export
