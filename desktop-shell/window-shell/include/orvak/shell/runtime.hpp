// The async runtime: a worker pool for command tasks and a blocking pool for jobs that wait on
// the outside world. No GTK or WebKit call may be made from either pool.
#pragma once

#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "orvak/shell/errors.hpp"

namespace orvak::shell {

using Task = std::move_only_function<void()>;

namespace detail {

template <class T>
struct FutureState {
  std::mutex mutex;
  std::condition_variable ready;
  std::optional<std::expected<T, std::string>> value;

  void set(std::expected<T, std::string> v) {
    {
      std::lock_guard lock(mutex);
      if (value) return;
      value.emplace(std::move(v));
    }
    ready.notify_all();
  }
};

// Hands a job's result to `then` exactly once: the first deliver() wins, and a completion
// destroyed without one (its job never ran: the pool stopped) delivers "did not deliver".
template <class T>
class Completion {
 public:
  using Then = std::move_only_function<void(std::expected<T, std::string>)>;
  explicit Completion(Then then) : then_(std::move(then)) {}
  Completion(Completion&& other) noexcept : then_(std::exchange(other.then_, nullptr)) {}
  Completion& operator=(Completion&&) = delete;
  ~Completion() { deliver(std::unexpected(std::string(did_not_deliver_error))); }
  void deliver(std::expected<T, std::string> v) {
    if (auto then = std::exchange(then_, nullptr)) then(std::move(v));
  }

 private:
  Then then_;
};

template <class F>
using JobValue = std::conditional_t<std::is_void_v<std::invoke_result_t<F&>>, std::monostate,
                                    std::invoke_result_t<F&>>;

}  // namespace detail

// The result of one blocking job. wait() blocks until the job has delivered; a job that threw or
// never ran answers did_not_deliver_error.
template <class T>
class Future {
 public:
  explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}
  std::expected<T, std::string> wait() {
    std::unique_lock lock(state_->mutex);
    state_->ready.wait(lock, [&] { return state_->value.has_value(); });
    return std::move(*state_->value);
  }

 private:
  std::shared_ptr<detail::FutureState<T>> state_;
};

class Pool;

// Wraps `job` so that its return value (or "did not deliver" when it throws or never runs) is
// handed to `then`, on the thread that ran the job. For a job returning void `then` gets
// std::monostate.
template <class F, class Then>
Task package_job_then(F job, Then then) {
  using R = detail::JobValue<F>;
  return [job = std::move(job), completion = detail::Completion<R>(std::move(then))]() mutable {
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        job();
        completion.deliver(std::monostate{});
      } else {
        completion.deliver(job());
      }
    } catch (...) {
      completion.deliver(std::unexpected(std::string(did_not_deliver_error)));
    }
  };
}

// Wraps `job` so that its return value (or a throw) completes the returned future.
template <class F>
auto package_job(F job) {
  using R = detail::JobValue<F>;
  auto state = std::make_shared<detail::FutureState<R>>();
  Task task = package_job_then(
      std::move(job), [state](std::expected<R, std::string> v) { state->set(std::move(v)); });
  return std::pair{std::move(task), Future<R>(std::move(state))};
}

}  // namespace orvak::shell
