/*
 * Checks the lookup of commands by exact name on a test-only table that gives each name its own
 * number. A compile-time check first makes sure the names are unique, then each name must find its
 * own row and near misses must find none.
 */
#include "orvak/app/command_table.hpp"

#include <gtest/gtest.h>

#include <array>

namespace orvak::app {
namespace {

struct Row {
  std::string_view name;
  int id;
};

// The program's whole command set, as the dispatcher will hold it once every body exists.
constexpr std::array<Row, 17> all_commands{{
    {"tts_stop", 1},
    {"tts_speak", 2},
    {"tts_available", 3},
    {"orvak_gate_open", 4},
    {"orvak_gate_show", 5},
    {"orvak_app_ready", 6},
    {"orvak_window_ctl", 7},
    {"orvak_open_window", 8},
    {"orvak_signin_mint", 9},
    {"orvak_update_begin", 10},
    {"orvak_update_chunk", 11},
    {"orvak_signin_share", 12},
    {"orvak_signin_state", 13},
    {"orvak_signin_forget", 14},
    {"orvak_update_install", 15},
    {"orvak_open_app_window", 16},
    {"orvak_signin_forget_here", 17},
}};
static_assert(names_are_unique(std::span<const Row>(all_commands)));

// Row numbers start at 1, which leaves 0 free to mean that no row was found.
int find(std::string_view name) {
  const Row* row = find_command(std::span<const Row>(all_commands), name);
  return row ? row->id : 0;
}

TEST(CommandTable, EveryNameFindsItsOwnRow) {
  for (const Row& row : all_commands) EXPECT_EQ(find(row.name), row.id) << row.name;
}

TEST(CommandTable, OnlyExactWholeNamesMatch) {
  for (const std::string_view name :
       {"TTS_SPEAK", "tts_speak ", "tts_spea", " tts_speak", "tts_speakx", "Tts_speak",
        "tolo_devtools", "tolo_set_options", "tolo_private_window", "", "orvak_signin_forget_her",
        "orvak_signin_forget_heree", "plugin:window|title", "orvak_gate_opeN"}) {
    EXPECT_EQ(find(name), 0) << '"' << name << '"';
  }
  // The explicit length makes the NUL the tenth character of the name. A comparison that stopped
  // at the NUL, as C string functions do, would take this for "tts_speak".
  EXPECT_EQ(find(std::string_view("tts_speak\0", 10)), 0);
}

// The first three names have 15 characters and the last two 18, so a lookup that narrows by length
// must still compare the characters.
TEST(CommandTable, SameLengthNamesAreToldApart) {
  EXPECT_EQ(find("orvak_gate_open"), 4);
  EXPECT_EQ(find("orvak_gate_show"), 5);
  EXPECT_EQ(find("orvak_app_ready"), 6);
  EXPECT_EQ(find("orvak_update_chunk"), 11);
  EXPECT_EQ(find("orvak_signin_state"), 13);
}

}  // namespace
}  // namespace orvak::app
