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

// Owns the job until it runs; a job destroyed unrun (the pool stopped) still completes its
// future, with "did not deliver".
template <class T>
class Promise {
 public:
  explicit Promise(std::shared_ptr<FutureState<T>> state) : state_(std::move(state)) {}
  Promise(Promise&&) noexcept = default;
  Promise& operator=(Promise&&) = delete;
  ~Promise() {
    if (state_) state_->set(std::unexpected(std::string(did_not_deliver_error)));
  }
  void set(std::expected<T, std::string> v) {
    state_->set(std::move(v));
    state_.reset();
  }

 private:
  std::shared_ptr<FutureState<T>> state_;
};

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

// Wraps `job` so that its return value (or a throw) completes the returned future. For a job
// returning void the future holds std::monostate.
template <class F>
auto package_job(F job) {
  using R0 = std::invoke_result_t<F&>;
  using R = std::conditional_t<std::is_void_v<R0>, std::monostate, R0>;
  auto state = std::make_shared<detail::FutureState<R>>();
  Task task = [job = std::move(job), promise = detail::Promise<R>(state)]() mutable {
    try {
      if constexpr (std::is_void_v<R0>) {
        job();
        promise.set(std::monostate{});
      } else {
        promise.set(job());
      }
    } catch (...) {
      promise.set(std::unexpected(std::string(did_not_deliver_error)));
    }
  };
  return std::pair{std::move(task), Future<R>(std::move(state))};
}

}  // namespace orvak::shell
