#include "update/update_commands.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "orvak/app/call_arguments.hpp"
#include "orvak/build_settings.hpp"
#include "update/download_files.hpp"
#include "update/download_slot.hpp"
#include "update/installer_start.hpp"
#include "update/progress.hpp"
#include "update/update_steps.hpp"

namespace orvak::app {

namespace {

constexpr auto exit_delay = std::chrono::milliseconds(900);

// The setup hook registers the slot before any page exists, so this answers one every time.
std::expected<std::shared_ptr<DownloadSlot>, std::string> download_slot(const shell::App& app) {
  auto slot = app.state<DownloadSlot>();
  if (!slot) return std::unexpected(std::string("download slot not registered"));
  return slot;
}

void start_installer_exit_thread(const shell::App& app) {
  try {
    std::thread(exit_after_installer_start, app).detach();
  } catch (const std::system_error& e) {
    // Without a thread to wait the 900 ms, exit at once: the installer has started already and
    // a second copy of the application must not keep running beside it.
    std::fprintf(stderr, "update: cannot start the exit thread (%s); exiting now\n", e.what());
    if (!app.exit(0)) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
  }
}

}  // namespace

shell::Result emit_update_progress(const shell::App& app, const UpdateProgress& progress) {
  return app.emit(update_progress_channel, update_progress_json(progress));
}

void exit_after_installer_start(shell::App app) {
  std::this_thread::sleep_for(exit_delay);
  if (app.exit(0)) return;
  // The event loop is gone: nothing is left to clean up but buffered output.
  std::fflush(nullptr);
  std::_Exit(0);
}

void update_begin_command(shell::App& app, shell::Call call) {
  const auto slot = download_slot(app);
  if (!slot) return call.reply.err(slot.error());
  const auto args = arguments_of(call);
  const auto filename = args.required_text("filename");
  if (!filename) return call.reply.err(filename.error());
  const auto total = args.optional_u64("total");
  if (!total) return call.reply.err(total.error());

  const auto path = begin_update_download(**slot, *filename, *total, download_folder_path());
  if (!path) return call.reply.err(path.error());
  call.reply.ok(path_reply_text(*path));
}

void update_chunk_command(shell::App& app, shell::Call call) {
  const auto slot = download_slot(app);
  if (!slot) return call.reply.err(slot.error());
  // The chunk is the largest text a page sends: read it where it lies; only a call without a
  // text under "data" goes through the reader, for its exact error text.
  const std::string* data = nullptr;
  if (const auto* args = std::get_if<nlohmann::json>(&call.args); args && args->is_object()) {
    if (const auto it = args->find("data"); it != args->end() && it->is_string()) {
      data = &it->get_ref<const std::string&>();
    }
  }
  std::string read_copy;
  if (data == nullptr) {
    auto read = arguments_of(call).required_text("data");
    if (!read) return call.reply.err(read.error());
    read_copy = std::move(*read);
    data = &read_copy;
  }

  const auto progress = append_update_chunk(**slot, *data);
  if (!progress) return call.reply.err(progress.error());
  // A page that cannot be told about progress still gets its count in the reply.
  (void)emit_update_progress(app, *progress);
  call.reply.ok(progress->received);
}

void update_install_command(shell::App& app, shell::Call call) {
  const auto slot = download_slot(app);
  if (!slot) return call.reply.err(slot.error());
  const auto signature = arguments_of(call).optional_text("signature");
  if (!signature) return call.reply.err(signature.error());

  const auto plan = prepare_update_install(**slot, *signature, settings::update_public_key);
  if (!plan) return call.reply.err(plan.error());

  const auto child = start_installer(*plan);
  if (!child) {
    // The page may try again: the package is back under its download name.
    (void)undo_update_install(*plan);
    return call.reply.err("Failed to start installer: " + child.error());
  }
  close_update_slot(**slot);
  start_installer_exit_thread(app);
  call.reply.ok(path_reply_text(plan->path));
}

}  // namespace orvak::app
