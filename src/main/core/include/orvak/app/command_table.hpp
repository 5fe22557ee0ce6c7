// The dispatcher's name table: a command name is matched by its length first, then byte for
// byte against the names of that length, in table order. Names are compared exactly.
#pragma once

#include <span>
#include <string_view>

namespace orvak::app {

// Where a command's body runs.
enum class Route {
  inline_body,  // at once, on the event-loop thread, before the dispatcher answers
  async_task,   // in one new task on the worker pool; the dispatcher answers at once
  synchronous,  // a command function called on the event-loop thread that replies itself
};

// `Row` has a `std::string_view name` member.
template <class Row>
constexpr const Row* find_command(std::span<const Row> rows, std::string_view name) {
  for (const Row& row : rows) {
    if (row.name.size() == name.size() && row.name == name) return &row;
  }
  return nullptr;
}

template <class Row>
constexpr bool names_are_unique(std::span<const Row> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[i].name == rows[j].name) return false;
    }
  }
  return true;
}

}  // namespace orvak::app
