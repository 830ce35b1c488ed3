#pragma once
// The one console of the system. Every message of the core goes through console(): by default
// to standard output and error; the desktop application's console window and the tests install
// their own sink.

#include <cstdarg>
#include <string>
#include <string_view>

namespace corvane {

enum class ConsoleStream { Out, Err };

class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void write(ConsoleStream stream, std::string_view text) = 0;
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

  // Installs a sink (not owned) and returns the previous one; nullptr restores the standard streams.
  ConsoleSink* setSink(ConsoleSink* sink);

 private:
  void write(ConsoleStream stream, std::string_view text);
  ConsoleSink* sink_ = nullptr;
};

Console& console();

// Formats like sprintf into a string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

}  // namespace corvane
