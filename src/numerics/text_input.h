#pragma once
// Reading the text files a designer brings in, whoever made them: only regular files are opened
// (a device or a pipe could feed one endless line), lines are read up to a limit, and numbers are
// taken as coordinates only while they are finite and small enough that products of a few of them
// stay finite.

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>

namespace corvane {

constexpr size_t kLongestLine = size_t(1) << 20;  // 1 MiB
constexpr double kLargestCoordinate = 1e15;

enum class TextFileOpen { Opened, Missing, NotRegular };

// Opens `path` for reading when it names a regular file (following links). For anything else
// prints "<path> is not a regular file" and returns NotRegular; for a file that does not exist or
// cannot be opened returns Missing and prints nothing, leaving that message to the caller.
TextFileOpen openTextFile(const std::string& path, std::ifstream& in,
                          std::ios::openmode mode = std::ios::in | std::ios::binary);

// The line that reports a file openTextFile found Missing, with the reason: "Failed to open file:
// PATH (No such file or directory)", "... (Permission denied)", ...
std::string openFailureMessage(const std::string& path);

// As std::getline, reading at most kLongestLine characters: false at the end of the stream or
// when the line is longer, which sets `tooLong` (the rest of the stream is left unread).
bool readLine(std::istream& in, std::string& line, bool& tooLong);

// Reads a number from the start of [first, last), independent of the locale, with an optional
// leading '+'. A number too large for a double reads as infinite (to be refused as such), one too
// small as 0. Returns the end of the number, or null when none starts there.
const char* parseNumberText(const char* first, const char* last, double& value);

// Reads the whole of `text` as a plain decimal number, as a designer types one: an optional sign,
// digits with an optional decimal point (at least one digit), an optional exponent ("e" or "E",
// optional sign, digits); nothing before or after it. Hexadecimal, "inf", "nan", blanks and any
// other text are refused, as is a number too large for a double. Returns false, `value` untouched,
// for anything else.
bool parseDecimalNumber(std::string_view text, double& value);

// The same for a whole number within [low, high] (written as a decimal number: "12", "+12",
// "1.2e1").
bool parseWholeNumber(std::string_view text, long long low, long long high, long long& value);

// A blank between numbers: space, tab, carriage return, vertical tab or form feed (not a newline).
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

inline bool isUsableCoordinate(double value) { return std::isfinite(value) && std::abs(value) <= kLargestCoordinate; }

// "not finite or beyond ±1e15": what a refused number is, in the words of readers and writers alike.
const char* unusableNumberWords();
// "a number is not finite or beyond ±1e15", the words every reader uses for a refused number.
const char* unusableCoordinateWords();

}  // namespace corvane
