#include "orvak/app/dispatcher.hpp"

#include <cstdio>
#include <exception>

namespace orvak::app {

namespace {

// Bodies answer through their reply and do not throw; should one throw all the same, the reply
// it dropped answers the page with an error, and the loop goes on.
void run_body(CommandBody body, shell::App& app, shell::Call call) noexcept {
  const std::string name = call.name;
  try {
    body(app, std::move(call));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "command %s failed: %s\n", name.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "command %s failed\n", name.c_str());
  }
}

}  // namespace

bool invoke_handler(shell::App& app, shell::Call& call) {
  const CommandRow* row = find_command(command_table(), call.name);
  if (row == nullptr) return false;
  switch (row->route) {
    case Route::inline_body:
    case Route::synchronous:
      run_body(row->body, app, std::move(call));
      break;
    case Route::async_task:
      // The dispatcher keeps no handle: the task ends by itself once it has replied. A task the
      // stopped runtime drops answers through its dropped reply.
      app.spawn([app, body = row->body, task_call = std::move(call)]() mutable {
        run_body(body, app, std::move(task_call));
      });
      break;
  }
  return true;
}

}  // namespace orvak::app
