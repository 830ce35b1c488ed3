/*
 * Turns message calls into finished text and delivers it either to the installed sink or, without
 * one, to stdout and stderr. The printf-style calls format before the mutex is taken, so only
 * delivery is serialised. Plain and formatted calls meet in the private write and writeChatter.
 */
#include "numerics/console.h"

#include <cstdio>
#include <vector>

namespace corvane {

Console& console() {
  static Console instance;
  return instance;
}

// The first vsnprintf only measures, and works on a copy because it uses up the list that the
// second pass needs. For "abc" it gives 3, so the buffer takes 4 with the terminator. An empty
// result or a format error returns "".
std::string formatStringV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args);
  va_end(args);
  return text;
}

void Console::write(ConsoleStream stream, std::string_view text) {
  const std::lock_guard lock(mutex_);
  if (sink_) {
    sink_->write(stream, text);
    return;
  }
  std::FILE* file = stream == ConsoleStream::Out ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), file);
  // Flushed at once, so text without a line feed shows too.
  std::fflush(file);
}

void Console::writeChatter(std::string_view text) {
  const std::lock_guard lock(mutex_);
  if (!sink_) {
    // write locks mutex_ again on this thread, which is why the mutex must be recursive.
    write(ConsoleStream::Out, text);
    return;
  }
  sink_->writeChatter(text);
}

void Console::out(std::string_view text) { write(ConsoleStream::Out, text); }
void Console::err(std::string_view text) { write(ConsoleStream::Err, text); }

void Console::outf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(ConsoleStream::Out, formatStringV(format, args));
  va_end(args);
}

void Console::errf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(ConsoleStream::Err, formatStringV(format, args));
  va_end(args);
}

void Console::chatter(std::string_view text) { writeChatter(text); }

void Console::chatterf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeChatter(formatStringV(format, args));
  va_end(args);
}

ConsoleSink* Console::setSink(ConsoleSink* sink) {
  const std::lock_guard lock(mutex_);
  ConsoleSink* previous = sink_;
  sink_ = sink;
  return previous;
}

}  // namespace corvane
