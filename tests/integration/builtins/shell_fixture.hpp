// A real window under Xvfb showing a page of the shell's own assets, with the application's
// real access-control table and one test command, "report", through which the page hands its
// findings to the test (and the test acts on the window in between).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "orvak/config/acl.hpp"
#include "orvak/shell/app.hpp"

namespace orvak::shell::test {

inline Context page_context(std::string_view page) {
  Context c;
  c.info = {"Test-app", "2.3.4", "org.example.test"};
  c.assets.insert("/index.html", std::string(page));
  c.global_scripts.emplace_back(page_api_script());
  auto acl = config::build_access_control();
  if (!acl) ADD_FAILURE() << acl.error();
  c.acl = std::move(acl->table);
  // The test's own command, for the local page in "main".
  auto grant = c.acl.allowed.at("tts_speak").front();
  c.acl.allowed.emplace("report", std::vector<CommandGrant>{grant});
  return c;
}

// Runs the window until the handler says it is done (or a minute passes); each "report" call's
// arguments go to `on_report`, on the main thread, which answers the call.
using OnReport = std::function<void(App& app, const nlohmann::json& report, Call& call)>;

inline int run_page(std::string_view page, OnReport on_report, std::string title = "Test window") {
  Builder builder;
  builder.setup([title](App& app) -> std::expected<void, std::string> {
    std::thread([app] {
      std::this_thread::sleep_for(std::chrono::seconds(60));
      (void)app.exit(99);
    }).detach();
    WindowOptions o;
    o.label = "main";
    o.title = title;
    o.inner_size = {640, 480};
    if (auto w = app.create_window(o); !w) return std::unexpected(w.error());
    return {};
  });
  builder.invoke_handler([on_report](App& app, Call& call) {
    if (call.name != "report") return false;
    on_report(app, std::get<nlohmann::json>(call.args), call);
    return true;
  });
  auto code = builder.run(page_context(page));
  EXPECT_TRUE(code) << code.error();
  return code ? *code : -1;
}

}  // namespace orvak::shell::test
