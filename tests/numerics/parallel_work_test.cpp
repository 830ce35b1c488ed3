#include "numerics/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace corvane {
namespace {

TEST(ParallelWork, EveryPieceRunsOnceAlsoFromInsideAPieceAndFromTwoThreads) {
  std::vector<std::atomic<int>> runs(64);
  std::atomic<int> inner{0};
  runPieces(64, [&](int k) {
    ++runs[k];
    // A job inside a job runs on the calling thread, without waiting for the busy workers.
    if (k % 16 == 0) runPieces(3, [&](int) { ++inner; });
  });
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  EXPECT_EQ(inner.load(), 12);

  // Two threads with jobs at once: the second runs its pieces itself.
  std::atomic<int> total{0};
  std::thread other([&] {
    for (int job = 0; job < 200; ++job) runPieces(4, [&](int) { ++total; });
  });
  for (int job = 0; job < 200; ++job) runPieces(4, [&](int) { ++total; });
  other.join();
  EXPECT_EQ(total.load(), 1600);
  EXPECT_GE(availableCores(), 1);
}

TEST(ParallelWork, RangesCoverEveryIndexOnce) {
  for (int count : {0, 1, 7, 1000, 12345}) {
    for (int grain : {1, 100, 5000}) {
      SCOPED_TRACE(::testing::Message() << count << " by " << grain);
      std::vector<std::atomic<int>> seen(count);
      std::atomic<int> calls{0};
      parallelRanges(count, grain, [&](int begin, int end) {
        ++calls;
        for (int i = begin; i < end; ++i) ++seen[i];
      });
      for (const auto& s : seen) EXPECT_EQ(s.load(), 1);
      if (count > 0 && count < grain) EXPECT_EQ(calls.load(), 1);
    }
  }
}

}  // namespace
}  // namespace corvane
