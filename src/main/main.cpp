// orvak-dictionary: the dictionary panel of the Orvak platform in a desktop window.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvak/app/app_context.hpp"
#include "orvak/app/dispatcher.hpp"
#include "orvak/app/locale.hpp"
#include "orvak/app/setup.hpp"
#include "orvak/app/start_address.hpp"
#include "orvak/app/startup.hpp"
#include "orvak/build_settings.hpp"
#include "orvak/shell/app.hpp"
#include "orvak/signin/cli_modes.hpp"

namespace {

[[noreturn]] void stop(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

// The command-line sign-in modes act before anything of the window side starts, and end the
// process when one of their switches is there.
void run_signin_cli_mode(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  if (const auto code = orvak::signin::run_signin_cli_mode(arguments)) stop(*code);
}

}  // namespace

int main(int argc, char** argv) {
  namespace app = orvak::app;
  const std::vector<std::string_view> arguments(argv, argv + argc);
  run_signin_cli_mode(argc, argv);

  const std::optional<std::string_view> first_argument =
      arguments.size() > 1 ? std::optional(arguments[1]) : std::nullopt;
  app::apply_webkit_defaults();
  std::string start_address =
      app::choose_start_address(first_argument, orvak::settings::panel_start_address);
  std::string title = app::window_title_for_locale();

  auto context = app::generate_context_on_thread(orvak::config::EmbeddedAssets::from_build());
  auto shell_context = app::to_shell_context(std::move(context));
#ifdef ORVAK_PACKAGE_KIND
  shell_context.package_kind = ORVAK_PACKAGE_KIND;
#endif

  // Before GTK and WebKit start: it runs beside them.
  const auto handoff = std::make_shared<app::StartHandoff>(app::StartHandoff::begin(start_address));
  orvak::shell::Builder builder;
  builder.setup(app::make_app_setup(std::move(title), std::move(start_address), handoff))
      .invoke_handler(&app::invoke_handler);
  const auto exit_code = builder.run(std::move(shell_context));
  handoff->settle();
  if (!exit_code) {
    std::fprintf(stderr, "error while running orvak desktop shell: %s\n",
                 exit_code.error().c_str());
    stop(EXIT_FAILURE);
  }
  stop(*exit_code);
}
