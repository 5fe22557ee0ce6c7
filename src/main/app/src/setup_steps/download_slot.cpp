#include "orvak/app/setup_steps.hpp"

namespace orvak::app {

void register_download_slot(shell::App&) {
  // The update commands register their DownloadSlot here: app.manage<DownloadSlot>();
}

}  // namespace orvak::app
