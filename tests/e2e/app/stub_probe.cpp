// The program's own start-up with an empty start address and one extra page script, so a test
// can see what the stub page may do: the real setup hook, dispatcher and context.
// usage: orvak-e2e-stub-probe <start address> <script file>
#include <fstream>
#include <iostream>
#include <sstream>

#include "orvak/app/app_context.hpp"
#include "orvak/app/dispatcher.hpp"
#include "orvak/app/setup.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: orvak-e2e-stub-probe <start address> <script file>\n";
    return 1;
  }
  std::ifstream in(argv[2]);
  std::stringstream script;
  script << in.rdbuf();

  orvak::shell::Builder builder;
  builder.setup(orvak::app::make_app_setup("stub probe", argv[1]))
      .invoke_handler(&orvak::app::invoke_handler);
  auto context = orvak::app::to_shell_context(
      orvak::app::generate_context_on_thread(orvak::config::EmbeddedAssets::from_build()));
  context.global_scripts.push_back(script.str());
  const auto code = builder.run(std::move(context));
  if (!code) {
    std::cerr << code.error() << "\n";
    return 1;
  }
  return *code;
}
