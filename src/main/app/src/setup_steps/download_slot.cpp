#include "update/download_slot.hpp"

#include "orvak/app/setup_steps.hpp"

namespace orvak::app {

void register_download_slot(shell::App& app) {
  app.manage<DownloadSlot>();
}

}  // namespace orvak::app
