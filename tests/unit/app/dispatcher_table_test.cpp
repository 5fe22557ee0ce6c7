#include <gtest/gtest.h>

#include <set>

#include "orvak/app/dispatcher.hpp"

namespace orvak::app {
namespace {

// The routes every command must have once its body is in the table.
const std::map<std::string_view, Route> expected_routes = {
    {"tts_stop", Route::inline_body},
    {"tts_speak", Route::inline_body},
    {"tts_available", Route::inline_body},
    {"orvak_gate_open", Route::inline_body},
    {"orvak_gate_show", Route::inline_body},
    {"orvak_app_ready", Route::inline_body},
    {"orvak_window_ctl", Route::async_task},
    {"orvak_open_window", Route::async_task},
    {"orvak_signin_mint", Route::async_task},
    {"orvak_update_begin", Route::inline_body},
    {"orvak_update_chunk", Route::inline_body},
    {"orvak_signin_share", Route::async_task},
    {"orvak_signin_state", Route::synchronous},
    {"orvak_signin_forget", Route::async_task},
    {"orvak_update_install", Route::inline_body},
    {"orvak_open_app_window", Route::inline_body},
    {"orvak_signin_forget_here", Route::async_task},
};

TEST(DispatcherTable, RowsAreProgramCommandsWithTheirRoutes) {
  for (const CommandRow& row : command_table()) {
    const auto it = expected_routes.find(row.name);
    ASSERT_NE(it, expected_routes.end()) << row.name << " is not a command of the program";
    EXPECT_EQ(row.route, it->second) << row.name;
    EXPECT_NE(row.body, nullptr) << row.name;
  }
}

TEST(DispatcherTable, GateAndReadyAreAnswered) {
  for (const std::string_view name : {"orvak_gate_open", "orvak_gate_show", "orvak_app_ready"}) {
    EXPECT_NE(find_command(command_table(), name), nullptr) << name;
  }
  // One body serves both gate commands.
  EXPECT_EQ(find_command(command_table(), std::string_view("orvak_gate_open"))->body,
            find_command(command_table(), std::string_view("orvak_gate_show"))->body);
}

TEST(DispatcherTable, GrantedNamesWithoutBodyAreNotTaken) {
  for (const std::string_view name : {"tolo_devtools", "tolo_set_options", "tolo_private_window",
                                      "ORVAK_APP_READY", "orvak_app_ready ", "orvak_app_read"}) {
    EXPECT_EQ(find_command(command_table(), name), nullptr) << name;
  }
}

}  // namespace
}  // namespace orvak::app
