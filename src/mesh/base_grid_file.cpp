/*
 * Writes and reads base grids as text: the row and column counts, then x, y and z of each point,
 * row by row. A grid of 2 rows and 3 columns is thus "2 3" followed by 18 numbers. Reading pulls
 * tokens in that order, checks each point as it arrives and hands the grid over only when
 * complete.
 */
#include "mesh/base_grid_file.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "numerics/console.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

// Whitespace-separated tokens of a text, read one at a time.
class TokenReader {
 public:
  explicit TokenReader(const std::string& text) : text_(text) {}

  // False at the end of the text or when the next token is not entirely a number.
  template <typename T>
  bool next(T& value) {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    size_t end = pos_;
    while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
    // No characters were left after the whitespace, so the text has ended.
    if (end == pos_) return false;
    const char* first = text_.data() + pos_;
    // std::from_chars accepts no leading plus sign, so "+2.5" is read from the 2.
    if (*first == '+') ++first;
    const auto result = std::from_chars(first, text_.data() + end, value);
    // The number must fill the token: a count written "3.5" stops at the point and is refused.
    if (result.ec != std::errc() || result.ptr != text_.data() + end) return false;
    pos_ = end;
    return true;
  }

 private:
  // Only a reference, so the text must outlive the reader.
  const std::string& text_;
  size_t pos_ = 0;
};

BaseGridRead badFile(const std::string& path, const std::string& why) {
  console().errf("Bad base grid file %s: %s\n", path.c_str(), why.c_str());
  return BaseGridRead::Malformed;
}

}  // namespace

bool formatBaseGrid(const BaseGrid& grid, NumberText& text) {
  if (grid.empty()) return false;
  // Row 0 sets the width. Longer rows are cut to it, and a shorter one is refused before anything
  // is appended to the text.
  const size_t columns = grid[0].size();
  for (const auto& row : grid)
    if (row.size() < columns) return false;
  text << grid.size() << ' ' << columns << '\n';
  for (const auto& row : grid)
    for (size_t j = 0; j < columns; ++j) text << row[j].x() << ' ' << row[j].y() << ' ' << row[j].z() << '\n';
  return true;
}

bool writeBaseGridFile(const BaseGrid& grid, const std::string& path) {
  NumberText text(NumberDigits::Exact);
  return formatBaseGrid(grid, text) && saveNumberText(text, path, ConsoleStream::Out);
}

bool isUsableGridPoint(const Vec3& point) {
  return isUsableCoordinate(point.x()) && isUsableCoordinate(point.y()) && isUsableCoordinate(point.z());
}

BaseGridRead readBaseGrid(BaseGrid& grid, const std::string& path) {
  std::ifstream in;
  switch (openTextFile(path, in)) {
    // Kept apart from Malformed so that callers can tell an absent file from a bad one.
    case TextFileOpen::Missing:
      return BaseGridRead::Missing;
    case TextFileOpen::NotRegular:
      return BaseGridRead::Malformed;
    case TextFileOpen::Opened:
      break;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  TokenReader tokens(text);
  long long rows = 0, columns = 0;
  if (!tokens.next(rows) || !tokens.next(columns)) return badFile(path, "missing row and column counts");
  if (rows < 2 || columns < 2)
    return badFile(path, std::to_string(rows) + " x " + std::to_string(columns) + " points (at least 2 x 2 needed)");
  // Filled separately, so a failure part way leaves the caller's grid as it was.
  BaseGrid read;
  // Nothing is reserved from the counts; a count larger than the file holds ends at the first
  // absent point.
  for (long long i = 0; i < rows; ++i) {
    std::vector<Vec3> row;
    for (long long j = 0; j < columns; ++j) {
      Vec3 p;
      const std::string where = "point " + std::to_string(j) + " of row " + std::to_string(i);
      if (!tokens.next(p.x()) || !tokens.next(p.y()) || !tokens.next(p.z()))
        return badFile(path, where + " missing or not a number");
      if (!isUsableGridPoint(p)) return badFile(path, where + ": " + unusableCoordinateWords());
      row.push_back(p);
    }
    read.push_back(std::move(row));
  }
  // Reached only with every announced point read; text after the last one is not looked at.
  grid = std::move(read);
  return BaseGridRead::Read;
}

}  // namespace corvane
