#pragma once
// Keeps the console quiet while alive, so benchmark output is only the figures.

#include "numerics/console.h"

namespace corvane {

class SilentConsole : public ConsoleSink {
 public:
  SilentConsole() { previous_ = console().setSink(this); }
  ~SilentConsole() override { console().setSink(previous_); }
  SilentConsole(const SilentConsole&) = delete;
  SilentConsole& operator=(const SilentConsole&) = delete;
  void write(ConsoleStream, std::string_view) override {}

 private:
  ConsoleSink* previous_;
};

}  // namespace corvane
