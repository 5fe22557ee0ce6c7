// What a Reply shares with the shell: the one-shot answer and how to get it to the page.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "orvak/shell/command.hpp"

namespace orvak::shell::detail {

struct AppCore;

struct ReplyState {
  // Runs on the main thread with the answer: ok and a JSON text, or not ok and an error text.
  using Deliver = std::move_only_function<void(bool ok, std::string text)>;

  ReplyState(std::weak_ptr<AppCore> app, std::string name, Deliver to_page)
      : core(std::move(app)), command(std::move(name)), deliver(std::move(to_page)) {}

  std::weak_ptr<AppCore> core;
  std::string command;
  Deliver deliver;
  std::atomic<bool> answered{false};

  // The first answer wins; later ones are ignored. Off the main thread the answer is posted.
  void finish(bool ok, std::string text);
};

// The answer of a Reply destroyed unused.
std::string dropped_reply_error(std::string_view command);

}  // namespace orvak::shell::detail
