/*
 * Runs the context generation on a thread with a larger stack while the caller blocks in the join.
 * Input and outcome travel through one Job on the caller's stack, and a failure ends the process
 * instead of returning.
 */
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "orvak/app/app_context.hpp"

namespace orvak::app {

namespace {

constexpr std::size_t context_stack_size = 8 * 1024 * 1024;
constexpr int context_failure_status = 101;

// Shared without a lock: the caller does not touch it between creating the thread and joining it.
struct Job {
  config::EmbeddedAssets assets;
  std::expected<config::AppContext, std::string> result = std::unexpected(std::string());
};

// An exception leaving a thread's start function would terminate the process, so each becomes
// error text for the caller to print.
void* build_context(void* data) noexcept {
  auto* job = static_cast<Job*>(data);
  try {
    job->result = config::generate_app_context(std::move(job->assets));
  } catch (const std::exception& e) {
    job->result = std::unexpected(std::string(e.what()));
  } catch (...) {
    job->result = std::unexpected(std::string("unknown failure"));
  }
  return nullptr;
}

// _Exit skips exit handlers and static destructors and need not flush streams, hence the explicit
// flushes.
[[noreturn]] void stop(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace

config::AppContext generate_context_on_thread(config::EmbeddedAssets assets) {
  Job job{.assets = std::move(assets)};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // pthread calls return their error number instead of setting errno, so it is kept for strerror.
  // If the size is refused, no thread is created.
  int error = pthread_attr_setstacksize(&attr, context_stack_size);
  pthread_t thread{};
  if (error == 0) error = pthread_create(&thread, &attr, &build_context, &job);
  pthread_attr_destroy(&attr);
  if (error != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(error));
    stop(EXIT_FAILURE);
  }
  // The name has 15 characters, the longest Linux accepts.
  pthread_setname_np(thread, "gen-app-context");
  pthread_join(thread, nullptr);
  if (!job.result) {
    std::fprintf(stderr, "creating the generated application context failed: %s\n",
                 job.result.error().c_str());
    stop(context_failure_status);
  }
  return std::move(*job.result);
}

}  // namespace orvak::app
