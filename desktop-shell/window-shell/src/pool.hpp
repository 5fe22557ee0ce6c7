// A pool of threads that run tasks in the order they were handed in. Threads start on first
// use. stop() drops the tasks still queued (their owners see them destroyed unrun) and lets the
// threads end on their own, so a job stuck on the outside world never holds up the exit.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "orvak/shell/runtime.hpp"

namespace orvak::shell::detail {

class Pool {
 public:
  Pool(std::string name, unsigned threads);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // False (and `task` destroyed) once the pool has stopped.
  bool submit(Task task);
  void stop();

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> queue;
    bool stopped = false;
    unsigned idle = 0;
    unsigned started = 0;
  };
  static void worker(std::shared_ptr<Shared> shared);

  std::string name_;
  unsigned max_threads_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace orvak::shell::detail
