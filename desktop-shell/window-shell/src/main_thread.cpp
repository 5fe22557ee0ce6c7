#include "main_thread.hpp"

#include "orvak/shell/app.hpp"

namespace orvak::shell {

bool App::on_main_thread() {
  return detail::main_thread_id.load() == std::this_thread::get_id();
}

}  // namespace orvak::shell
