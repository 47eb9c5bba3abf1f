/*
 * Converts numbered pictures on worker threads while the calling thread hands the results on in
 * order. Workers put each result in its own slot of results_ under one mutex, and a single
 * condition variable wakes both sides. With one thread the same callbacks run in a plain loop.
 */
#include "cli/parallel_run.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace glyphora::cli {

namespace {

void Run_Alone(size_t count, const Ordered_Run& run) {
  for (size_t i = 0; i < count; ++i) {
    if (run.progress) run.progress(i, i);
    Job_Result result = run.convert(i);
    if (run.progress) run.progress(i + 1, i);
    run.deliver(i, result);
  }
}

class Shared_Run {
 public:
  Shared_Run(size_t count, size_t window, const Ordered_Run& run)
      : count_(count), window_(window), run_(run), results_(count) {}

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      // With 4 threads the window is 8: pictures 0 to 7 may start before any result is handed on,
      // and 8 waits until result 0 has left its slot.
      changed_.wait(lock, [this] { return next_start_ >= count_ || next_start_ < next_deliver_ + window_; });
      if (next_start_ >= count_) return;
      const size_t i = next_start_++;
      lock.unlock();
      Job_Result result = run_.convert(i);
      lock.lock();
      results_[i] = std::move(result);
      ++finished_;
      changed_.notify_all();
    }
  }

  void Deliver_In_Order() {
    std::unique_lock lock(mutex_);
    size_t shown_finished = SIZE_MAX, shown_waiting = SIZE_MAX;
    bool time_passed = false;
    while (next_deliver_ < count_) {
      if (run_.progress && (finished_ != shown_finished || next_deliver_ != shown_waiting || time_passed)) {
        shown_finished = finished_;
        shown_waiting = next_deliver_;
        time_passed = false;
        // Callbacks run unlocked, so that a slow one does not hold up the workers.
        lock.unlock();
        run_.progress(shown_finished, shown_waiting);
        lock.lock();
      }
      const size_t i = next_deliver_;
      if (!results_[i]) {
        // Read under the same lock as the slot, so no result stored later is missed; another
        // picture's result ends the wait too, to refresh the progress.
        const size_t seen = finished_;
        time_passed = !changed_.wait_for(lock, std::chrono::seconds(1), [&] { return finished_ != seen; });
        continue;
      }
      Job_Result result = std::move(*results_[i]);
      results_[i].reset();
      ++next_deliver_;
      changed_.notify_all();
      lock.unlock();
      run_.deliver(i, result);
      lock.lock();
    }
  }

 private:
  const size_t count_, window_;
  const Ordered_Run& run_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<Job_Result>> results_;
  size_t next_start_ = 0, next_deliver_ = 0, finished_ = 0;
};

}  // namespace

void Run_In_Order(size_t count, int jobs, const Ordered_Run& run) {
  // No more threads than pictures: 3 pictures with 8 jobs take 3. No pictures give 0, and the
  // plain loop then does nothing.
  const size_t threads = std::min(count, static_cast<size_t>(std::max(jobs, 1)));
  if (threads <= 1) return Run_Alone(count, run);
  Shared_Run shared(count, 2 * threads, run);
  std::vector<std::thread> workers;
  for (size_t t = 0; t < threads; ++t) workers.emplace_back([&shared] { shared.Work(); });
  shared.Deliver_In_Order();
  for (std::thread& worker : workers) worker.join();
}

int Processor_Count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

}  // namespace glyphora::cli
