/*
 * Appends text and numbers to one string while tracking the current line, so that the first
 * refused number can be reported with its line. check does the remembering and leaves the text
 * alone; the report cuts the line out of the text afterwards. saveNumberText puts the test for
 * refused numbers before the file write.
 */
#include "numerics/number_text.h"

#include <cmath>

#include "numerics/console.h"
#include "numerics/staged_file.h"
#include "numerics/text_input.h"

namespace corvane {

void NumberText::check(double value) {
  if (isUsableCoordinate(value)) return;
  beyondLimit_ = beyondLimit_ || std::isfinite(value);
  // Only the first refused number fixes the position; later ones just raise the count.
  if (nonFinite_++ == 0) {
    firstLine_ = line_;
    firstLineStart_ = lineStart_;
  }
}

NumberText& NumberText::operator<<(double value) {
  check(value);
  char buffer[32];
  const auto result = digits_ == NumberDigits::Exact
                          ? std::to_chars(buffer, buffer + sizeof buffer, value)
                          : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  text_.append(buffer, result.ptr);
  return *this;
}

NumberText& NumberText::operator<<(std::string_view text) {
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    ++line_;
    // The offset is worked out before the append: with 10 characters stored, a newline at index 1
    // of the new text puts the next line's start at 10 + 1 + 1 = 12.
    lineStart_ = text_.size() + at + 1;
  }
  text_.append(text);
  return *this;
}

NumberText& NumberText::operator<<(char c) { return *this << std::string_view(&c, 1); }

std::string NumberText::nonFiniteReport() const {
  if (nonFinite_ == 0) return "";
  constexpr size_t kShown = 80;
  const size_t end = text_.find('\n', firstLineStart_);
  std::string line =
      text_.substr(firstLineStart_, end == std::string::npos ? std::string::npos : end - firstLineStart_);
  if (line.size() > kShown) line = line.substr(0, kShown) + "...";
  const std::string where = " in line " + std::to_string(firstLine_) + ": " + line;
  // One finite but too large number changes the wording for all of them.
  const std::string refused = beyondLimit_ ? unusableNumberWords() : "not finite";
  if (nonFinite_ == 1) return "1 number is " + refused + "," + where;
  return std::to_string(nonFinite_) + " numbers are " + refused + ", the first" + where;
}

bool checkFiniteText(const NumberText& text, const std::string& path) {
  if (text.allFinite()) return true;
  console().errf("%s: not written: %s\n", path.c_str(), text.nonFiniteReport().c_str());
  return false;
}

bool saveNumberText(const NumberText& text, const std::string& path, ConsoleStream failures) {
  // A refusal goes to the error stream whatever `failures` says, since checkFiniteText prints it.
  if (!checkFiniteText(text, path)) return false;
  std::string failure;
  if (writeTextFile(path, text.str(), failure)) return true;
  const std::string message = failure + "\n";
  if (failures == ConsoleStream::Out)
    console().out(message);
  else
    console().err(message);
  return false;
}

}  // namespace corvane
