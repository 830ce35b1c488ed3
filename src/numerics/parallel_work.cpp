#include "numerics/parallel_work.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane {
namespace {

// The jobs are cut into two to eight pieces of work bound by memory traffic, which a few workers serve.
constexpr int kMostWorkers = 3;
// Ranges per available core in parallelRanges, so that a slow piece does not hold up the rest.
constexpr int kRangesPerCore = 2;

class WorkerPool {
 public:
  explicit WorkerPool(int workers) {
    for (int k = 0; k < workers; ++k) threads_.emplace_back([this] { work(); });
  }

  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // False when the pool is busy with another job or the caller is one of its workers.
  bool run(int pieces, const std::function<void(int)>& piece) {
    if (threads_.empty() || insideWorker_) return false;
    std::unique_lock<std::mutex> busy(jobMutex_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      piece_ = &piece;
      pieces_ = pieces;
      next_.store(0);
      unfinished_ = pieces;
      ++generation_;
    }
    wake_.notify_all();
    finish(takePieces(), false);
    // Workers still inside this job's loop would otherwise take pieces of the next one.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return unfinished_ == 0 && active_ == 0; });
    piece_ = nullptr;
    return true;
  }

 private:
  void work() {
    insideWorker_ = true;
    unsigned long seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        ++active_;
      }
      finish(takePieces(), true);
    }
  }

  // The number of pieces this thread ran.
  int takePieces() {
    int finished = 0;
    for (int k; (k = next_.fetch_add(1)) < pieces_;) {
      (*piece_)(k);
      ++finished;
    }
    return finished;
  }

  void finish(int finished, bool worker) {
    std::lock_guard<std::mutex> lock(mutex_);
    unfinished_ -= finished;
    if (worker) --active_;
    if (unfinished_ == 0 && active_ == 0) done_.notify_all();
  }

  std::vector<std::thread> threads_;
  std::mutex jobMutex_;  // one job at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* piece_ = nullptr;
  int pieces_ = 0;
  std::atomic<int> next_{0};
  int unfinished_ = 0;
  int active_ = 0;  // workers inside the current job
  unsigned long generation_ = 0;
  bool stopping_ = false;
  static thread_local bool insideWorker_;
};

thread_local bool WorkerPool::insideWorker_ = false;

WorkerPool& pool() {
  static WorkerPool workers(std::min(kMostWorkers, availableCores() - 1));
  return workers;
}

}  // namespace

int availableCores() {
  static const int cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
  }();
  return cores;
}

void runPieces(int pieces, const std::function<void(int)>& piece) {
  if (pieces <= 0) return;
  if (pieces > 1 && pool().run(pieces, piece)) return;
  for (int k = 0; k < pieces; ++k) piece(k);
}

void parallelRanges(int count, int grain, const std::function<void(int, int)>& body) {
  if (count <= 0) return;
  const int ranges = std::clamp(count / std::max(grain, 1), 1, kRangesPerCore * (kMostWorkers + 1));
  if (ranges == 1) return body(0, count);
  runPieces(ranges, [&](int k) {
    const int begin = static_cast<int>(static_cast<long long>(count) * k / ranges);
    const int end = static_cast<int>(static_cast<long long>(count) * (k + 1) / ranges);
    if (begin < end) body(begin, end);
  });
}

}  // namespace corvane
