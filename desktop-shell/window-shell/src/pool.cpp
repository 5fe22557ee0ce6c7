#include "pool.hpp"

#include <pthread.h>

#include <cstdio>
#include <thread>

namespace orvak::shell::detail {

Pool::Pool(std::string name, unsigned threads) : name_(std::move(name)), max_threads_(threads) {}

Pool::~Pool() {
  stop();
}

bool Pool::submit(Task task) {
  std::unique_lock lock(shared_->mutex);
  if (shared_->stopped) {
    lock.unlock();
    task = nullptr;  // destroyed outside the lock: its destructor may answer a caller
    return false;
  }
  shared_->queue.push_back(std::move(task));
  // A new thread only when every started thread is busy; the pool grows up to its size.
  if (shared_->idle < shared_->queue.size() && shared_->started < max_threads_) {
    ++shared_->started;
    std::thread t(worker, shared_);
    pthread_setname_np(t.native_handle(), name_.substr(0, 15).c_str());
    t.detach();
  } else {
    shared_->wake.notify_one();
  }
  return true;
}

void Pool::stop() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopped = true;
    dropped.swap(shared_->queue);
  }
  shared_->wake.notify_all();
  dropped.clear();
}

void Pool::worker(std::shared_ptr<Shared> shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    ++shared->idle;
    shared->wake.wait(lock, [&] { return shared->stopped || !shared->queue.empty(); });
    --shared->idle;
    if (shared->stopped) return;
    Task task = std::move(shared->queue.front());
    shared->queue.pop_front();
    lock.unlock();
    try {
      task();
    } catch (...) {
      std::fputs("window shell: a pool task threw; it was dropped\n", stderr);
    }
    task = nullptr;
    lock.lock();
  }
}

}  // namespace orvak::shell::detail
