#pragma once
// The one console of the system. Every message of the core goes through console(): by default
// to standard output and error; the desktop application's console pane and the tests install
// their own sink. Messages come at two levels: what the user needs to read (results, failures)
// and chatter, the algorithms' running commentary (solver calls, iteration counts, stage ends),
// which goes to standard output like a progress line but which a sink may leave out. Any thread
// may write; the sink is called by one thread at a time.

#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>

namespace corvane {

enum class ConsoleStream { Out, Err };

class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void write(ConsoleStream stream, std::string_view text) = 0;
  // The algorithms' running commentary; by default a progress line like any other.
  virtual void writeChatter(std::string_view text) { write(ConsoleStream::Out, text); }
};

class Console {
 public:
  // Progress and results (standard output by default).
  void out(std::string_view text);
  // Solver and parser errors (standard error by default).
  void err(std::string_view text);
  // printf-style variants; the caller supplies the line feed as the message text does.
  void outf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void errf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Running commentary of an algorithm (standard output by default; see ConsoleSink::writeChatter).
  void chatter(std::string_view text);
  void chatterf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Installs a sink (not owned) and returns the previous one; nullptr restores the standard streams.
  ConsoleSink* setSink(ConsoleSink* sink);

 private:
  void write(ConsoleStream stream, std::string_view text);
  void writeChatter(std::string_view text);
  std::recursive_mutex mutex_;  // one writer at a time; a sink may write again from inside
  ConsoleSink* sink_ = nullptr;
};

Console& console();

// Formats like sprintf into a string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

}  // namespace corvane
