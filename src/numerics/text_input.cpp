/*
 * Opens text files, pulls them in line by line straight from the stream buffer, and turns text
 * into numbers in layers. parseNumberText converts a number at the start of a range and tells the
 * caller where it stopped. parseDecimalNumber first holds the whole text to a strict decimal form
 * and then calls it, and parseWholeNumber adds the tests for wholeness and range. The last two
 * write their result as the final step, so a refusal leaves the caller's variable alone.
 */
#include "numerics/text_input.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "numerics/console.h"

namespace corvane {

TextFileOpen openTextFile(const std::string& path, std::ifstream& in, std::ios::openmode mode) {
  std::error_code ec;
  // The kind of file is settled before the open, because opening a named pipe can block until
  // something writes to it.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return TextFileOpen::Missing;
  if (!std::filesystem::is_regular_file(status)) {
    console().errf("%s is not a regular file\n", path.c_str());
    return TextFileOpen::NotRegular;
  }
  in.open(path, mode);
  return in.is_open() ? TextFileOpen::Opened : TextFileOpen::Missing;
}

std::string openFailureMessage(const std::string& path) {
  // The file is opened a second time just to learn the reason, which the stream does not give.
  // errno is cleared first so that an older error is not reported as this one.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  const int error = errno;
  if (file) std::fclose(file);
  const std::string reason = file || error == 0 ? "" : " (" + std::generic_category().message(error) + ")";
  return "Failed to open file: " + path + reason;
}

bool readLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return false;
  for (;;) {
    // sbumpc gives each byte as a non-negative int, so byte 0xFF stays distinct from the end of
    // the stream. It sets no stream flags, hence the setstate calls below.
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // A last line without a newline still counts: "ab" at the end returns true, and the next
      // call returns false.
      if (line.empty()) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
      }
      in.setstate(std::ios::eofbit);
      return true;
    }
    if (c == '\n') return true;
    // Tested before the append, so a line of exactly kLongestLine characters passes if its newline
    // comes next.
    if (line.size() == kLongestLine) {
      tooLong = true;
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
}

namespace {

// What a number that does not fit a double stands for: 0 when it is too small (a negative
// exponent, or no digit but 0 before the point), else an infinity of its sign.
double outOfRangeValue(std::string_view token) {
  const size_t exponent = token.find_first_of("eE");
  if (exponent != std::string_view::npos) {
    if (exponent + 1 < token.size() && token[exponent + 1] == '-') return 0;
  } else if (token.substr(0, token.find('.')).find_first_of("123456789") == std::string_view::npos) {
    return 0;
  }
  return token.front() == '-' ? -INFINITY : INFINITY;
}

}  // namespace

const char* parseNumberText(const char* first, const char* last, double& value) {
  if (first < last && *first == '+') {
    // from_chars refuses a leading '+', so it is skipped here; "+-5" must then be refused or it
    // would read as -5.
    ++first;
    if (first < last && *first == '-') return nullptr;
  }
  const auto result = std::from_chars(first, last, value);
  // On overflow or underflow from_chars leaves value alone but still points past the number, which
  // gives outOfRangeValue its token.
  if (result.ec == std::errc::result_out_of_range)
    value = outOfRangeValue(std::string_view(first, static_cast<size_t>(result.ptr - first)));
  else if (result.ec != std::errc())
    return nullptr;
  return result.ptr;
}

const char* unusableNumberWords() { return "not finite or beyond ±1e15"; }

const char* unusableCoordinateWords() {
  static const std::string words = std::string("a number is ") + unusableNumberWords();
  return words.c_str();
}

namespace {

// The length of the run of digits at `at`.
size_t digitsAt(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

// Accepts "5.", ".5" and "1e3", but not "." or "1e". This keeps out the "inf" and "nan" that
// from_chars would take.
bool isPlainDecimal(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const size_t whole = digitsAt(text, at);
  at += whole;
  size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = digitsAt(text, ++at);
    at += fraction;
  }
  if (whole + fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t exponent = digitsAt(text, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == text.size();
}

}  // namespace

bool parseDecimalNumber(std::string_view text, double& value) {
  if (!isPlainDecimal(text)) return false;
  double parsed = 0;
  const char* end = parseNumberText(text.data(), text.data() + text.size(), parsed);
  // An overflow such as 1e400 arrives as infinity and is refused; 1e-400 passes as 0.
  if (end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool parseWholeNumber(std::string_view text, long long low, long long high, long long& value) {
  double parsed = 0;
  if (!parseDecimalNumber(text, parsed) || parsed != std::floor(parsed)) return false;
  // The range is tested on the double, before the cast, because casting a double that long long
  // cannot hold is undefined.
  if (parsed < static_cast<double>(low) || parsed > static_cast<double>(high)) return false;
  value = static_cast<long long>(parsed);
  return true;
}

}  // namespace corvane
