#include "numerics/console.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "numerics/progress.h"
#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

// A sink that keeps chatter apart from the rest.
class LevelSink : public ConsoleSink {
 public:
  LevelSink() : previous_(console().setSink(this)) {}
  ~LevelSink() override { console().setSink(previous_); }
  void write(ConsoleStream stream, std::string_view text) override {
    (stream == ConsoleStream::Err ? errors : messages).append(text);
  }
  void writeChatter(std::string_view text) override { chatter.append(text); }
  std::string messages, errors, chatter;

 private:
  ConsoleSink* previous_;
};

// Chatter reaches a sink that tells it apart as chatter; one that does not gets it as a progress
// line, in order with the rest.
TEST(Console, ChatterIsAProgressLineUnlessTheSinkTellsItApart) {
  {
    LevelSink levels;
    console().out("loaded\n");
    console().chatterf("LinearSolver: #call = %d\n", 3);
    console().err("no patch selected\n");
    EXPECT_EQ(levels.messages, "loaded\n");
    EXPECT_EQ(levels.chatter, "LinearSolver: #call = 3\n");
    EXPECT_EQ(levels.errors, "no patch selected\n");
  }
  testing::ConsoleCapture plain;
  console().out("a\n");
  console().chatter("b\n");
  console().err("c\n");
  EXPECT_EQ(plain.out(), "a\nb\n");
  EXPECT_EQ(plain.err(), "c\n");
  EXPECT_EQ(plain.all(), "a\nb\nc\n");
}

// Messages of several threads reach the sink whole: no line is cut into by another thread's.
TEST(Console, ThreadsWriteWholeMessages) {
  testing::ConsoleCapture capture;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 300; ++i) console().outf("thread %d line %d of a longer message\n", t, i);
    });
  for (std::thread& writer : writers) writer.join();
  const std::string& text = capture.out();
  size_t lines = 0;
  for (size_t start = 0; start < text.size(); ++lines) {
    const size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(start, end - start);
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d of a longer message", &t, &i), 2) << line;
    EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i) + " of a longer message");
    start = end + 1;
  }
  EXPECT_EQ(lines, 4u * 300);
}

// Each thread reports progress to its own sink: work on a worker thread never reaches the sink of
// the thread that started it.
TEST(Progress, EachThreadHasItsOwn) {
  struct Counting : testing::InstalledProgressSink {
    int begins = 0, steps = 0;
    void begin(std::string_view) override { ++begins; }
    void step(double) override { ++steps; }
  };
  Counting mine;
  int workerSteps = 0;
  std::thread worker([&workerSteps] {
    EXPECT_FALSE(progress().cancelled());
    {
      ProgressScope scope("work");
      progress().step(0.5);
    }
    Counting own;
    progress().step(0.25);
    workerSteps = own.steps;
  });
  worker.join();
  EXPECT_EQ(mine.begins, 0);
  EXPECT_EQ(mine.steps, 0);
  EXPECT_EQ(workerSteps, 1);
  progress().step(1);
  EXPECT_EQ(mine.steps, 1);
}

}  // namespace
}  // namespace corvane
