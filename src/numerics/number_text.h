#pragma once
// The text of a file of numbers, built in memory before anything is written. Every writer of
// numbers formats through it, so a value the readers would refuse (not finite, or beyond the
// readers' ±kLargestCoordinate) is caught in one place and the whole file can be refused instead
// of carrying "nan", "inf" or a number that would not read back.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "numerics/console.h"

namespace corvane {

// How a double is written. Files Corvane reads back (sketches, projects, base grids, patch meshes)
// are written Exact, so a reload rebuilds the same sheet; exports for other programs and pictures
// keep the compact six digits.
enum class NumberDigits {
  Six,    // as "%g": six significant digits
  Exact,  // the shortest text that reads back as the same double
};

class NumberText {
 public:
  explicit NumberText(NumberDigits digits = NumberDigits::Six) : digits_(digits) {}

  // A double in this text's digits; a value the readers would refuse is appended as well, and
  // remembered.
  NumberText& operator<<(double value);
  NumberText& operator<<(std::string_view text);
  NumberText& operator<<(const char* text) { return *this << std::string_view(text); }
  NumberText& operator<<(const std::string& text) { return *this << std::string_view(text); }
  NumberText& operator<<(char c);
  template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>) NumberText& operator<<(T value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
    return *this;
  }

  // Remembers `value` like a number written here when the readers would refuse it, without
  // writing it: for values a file shows in another form (a colour).
  void check(double value);

  const std::string& str() const { return text_; }
  // Whether every number is one the readers take: finite and within ±kLargestCoordinate.
  bool allFinite() const { return nonFinite_ == 0; }
  int nonFiniteCount() const { return nonFinite_; }
  // "1 number is not finite, in line L: <line>" or "N numbers are not finite, the first in line L:
  // <line>" (lines counted from 1, the line cut to 80 characters), "not finite or beyond ±1e15"
  // when one of them is finite but too large; empty when all are readable.
  std::string nonFiniteReport() const;

 private:
  NumberDigits digits_;
  std::string text_;
  int line_ = 1;  // line the next character goes to
  int nonFinite_ = 0;
  bool beyondLimit_ = false;  // a refused number was finite but too large
  int firstLine_ = 0;
  size_t firstLineStart_ = 0;
  size_t lineStart_ = 0;
};

// True when `text` holds only numbers the readers take; otherwise prints "<path>: not written:
// <report>" on the error stream and returns false. Writers call it before they touch `path`.
bool checkFiniteText(const NumberText& text, const std::string& path);

// Writes `text` to `path` through a staged file once checkFiniteText passes; a file that cannot be
// written prints "Failed to save file to : <path>" on `failures` and leaves any existing file as it
// was. The one way a file of numbers reaches the disk.
bool saveNumberText(const NumberText& text, const std::string& path, ConsoleStream failures = ConsoleStream::Err);

}  // namespace corvane
