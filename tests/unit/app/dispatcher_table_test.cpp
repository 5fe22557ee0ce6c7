/*
 * Compares the dispatcher's real command table with a fixed list of 17 names and their routes,
 * then looks up single names in it. Comparing whole maps catches a missing row, an extra row and a
 * changed route alike, so a new command or a new route must also be entered in the list here.
 */
#include <gtest/gtest.h>

#include <map>

#include "orvak/app/dispatcher.hpp"

namespace orvak::app {
namespace {

// The program's 17 commands with their routes: the table must hold exactly these.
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

TEST(DispatcherTable, HoldsExactlyTheProgramCommandsWithTheirRoutes) {
  std::map<std::string_view, Route> rows;
  for (const CommandRow& row : command_table()) {
    // emplace keeps the first entry and returns false for a repeated name. Without this check the
    // map would swallow a second row and the final comparison could still pass.
    EXPECT_TRUE(rows.emplace(row.name, row.route).second) << row.name << " has two rows";
    EXPECT_NE(row.body, nullptr) << row.name;
  }
  EXPECT_EQ(rows, expected_routes);
}

TEST(DispatcherTable, GateAndReadyAreAnswered) {
  for (const std::string_view name : {"orvak_gate_open", "orvak_gate_show", "orvak_app_ready"}) {
    EXPECT_NE(find_command(command_table(), name), nullptr) << name;
  }
  // One body serves both gate commands.
  EXPECT_EQ(find_command(command_table(), std::string_view("orvak_gate_open"))->body,
            find_command(command_table(), std::string_view("orvak_gate_show"))->body);
}

// The access table grants the three tolo commands, but a grant does not imply a row here, so their
// lookup must give null. The other names differ from a real one by case, a trailing space or a
// lost letter.
TEST(DispatcherTable, GrantedNamesWithoutBodyAreNotTaken) {
  for (const std::string_view name : {"tolo_devtools", "tolo_set_options", "tolo_private_window",
                                      "ORVAK_APP_READY", "orvak_app_ready ", "orvak_app_read"}) {
    EXPECT_EQ(find_command(command_table(), name), nullptr) << name;
  }
}

}  // namespace
}  // namespace orvak::app
