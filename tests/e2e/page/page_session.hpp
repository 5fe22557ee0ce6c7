// One run of the real program against the e2e server: the program is started on a start address
// of the panel's test host, with stand-ins for the speech programs on PATH, and the test drives the
// driver page (pages/.../driver.html) by handing it scripts through the server's canned replies.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/standins.hpp"
#include "orvak/e2e/wait.hpp"
#include "orvak/e2e/x11.hpp"

namespace orvak::e2e {

inline constexpr std::string_view panel_origin = "https://app.orvak.test";
// The panel start address of the test build, as the URL parser writes it.
inline constexpr std::string_view panel_start_address =
    "https://app.orvak.test/app/dictionary?standalone=1&sv=1.0.0.15";
inline std::string driver_address(std::string_view driver = "main") {
  return std::string(panel_origin) + "/app/dictionary/driver.html?driver=" + std::string(driver);
}

class PageSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
    program_path_ = program_from_env("ORVAK_PROGRAM");
    ASSERT_TRUE(program_path_) << "ORVAK_PROGRAM does not name the program";
    auto started = Server::start({.pages = {std::getenv("ORVAK_PAGE_E2E_PAGES")}});
    ASSERT_TRUE(started) << started.error();
    server_.emplace(std::move(*started));
    // By default speech is there: stand-ins answer for `which` and `spd-say`, so nothing speaks.
    bin_.add({.name = "which", .exit_code = 0, .output = "/usr/bin/spd-say\n"});
    bin_.add({.name = "spd-say"});
  }

  // Starts the program on `start_address` with the shared sign-in off; `path` replaces PATH (the
  // stand-ins first, by default); `env` changes further variables.
  void start_program(const std::string& start_address, std::optional<std::string> path = {},
                     std::map<std::string, std::optional<std::string>> env = {}) {
    env["ORVAK_SHARED_SIGNIN"] = "0";
    env["PATH"] = path.value_or(bin_.path());
    auto p = Process::start({.argv = {program_path_->string(), start_address},
                             .env = std::move(env),
                             .name = "orvak-dictionary"});
    ASSERT_TRUE(p) << p.error();
    program_.emplace(std::move(*p));
  }

  // Starts the program on the driver page and waits for it to load.
  void start_driven() {
    start_program(driver_address());
    ASSERT_TRUE(wait_loaded("main")) << context();
  }

  std::optional<Json> wait_loaded(const std::string& driver,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    auto r = server_->wait_for_report(
        [&](const Json& e) {
          return report_where("kind", "loaded")(e) && e["report"].value("driver", "") == driver;
        },
        timeout);
    if (!r) return std::nullopt;
    return r->at("report");
  }

  // Runs `js` (the body of an async function, given S = the shell's page interface) in the driver
  // page `driver` and answers its {"ok": value} or {"err": text}.
  Json run(const std::string& js, const std::string& driver = "main",
           std::chrono::milliseconds timeout = std::chrono::seconds(45)) {
    const int seq = seq_[driver]++;
    routes_.push_back({{"path", "/e2e/next"},
                       {"query", {{"driver", driver}, {"seq", std::to_string(seq)}}},
                       {"body", {{"js", js}}}});
    server_->set_routes(routes_);
    auto r = server_->wait_for_report(
        [&](const Json& e) {
          const auto& rep = e["report"];
          return rep.is_object() && rep.value("kind", "") == "result" &&
                 rep.value("driver", "") == driver && rep.value("seq", -1) == seq;
        },
        timeout);
    if (!r) {
      ADD_FAILURE() << "no answer to step " << seq << " of " << driver << ": " << js << "\n"
                    << context();
      return Json{{"err", "no answer"}};
    }
    return r->at("report").at("result");
  }

  // The answer of one command call from the driver page.
  Json invoke(const std::string& command, const Json& args, const std::string& driver = "main") {
    return run("return await S.core.invoke(" + Json(command).dump() + ", " + args.dump() + ");",
               driver);
  }

  std::string context() {
    std::string out = server_ ? server_->describe() : std::string();
    if (program_) out += "\n" + program_->describe();
    return out;
  }

  static Json ok(const Json& value) { return Json{{"ok", value}}; }
  static Json err(const std::string& text) { return Json{{"err", text}}; }

  std::optional<std::filesystem::path> program_path_;
  std::optional<Server> server_;
  std::optional<Process> program_;
  StandIns bin_;
  Json routes_ = Json::array();
  std::map<std::string, int> seq_;
};

}  // namespace orvak::e2e
