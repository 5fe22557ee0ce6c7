#include "update/installer_start.hpp"

#include <sys/stat.h>

#include "orvak/shell/process.hpp"

namespace orvak::app {

std::expected<pid_t, std::string> start_installer(const InstallPlan& plan) {
  const InstallerLaunch& launch = plan.launch;
  if (launch.through_opener) {
    return shell::spawn(std::string(file_opener), launch.args, shell::ChildOutput::null);
  }
  // A failure here shows at the start: the package is not executable, and cannot run.
  if (launch.make_executable) (void)::fchmod(plan.package.get(), 0755);
  return shell::spawn_file(plan.package.get(), plan.path.native(), launch.args,
                           shell::ChildOutput::null);
}

}  // namespace orvak::app
