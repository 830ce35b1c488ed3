// The two point-set readers of the point cloud.

#include <fstream>

#include "analysis/point_cloud.h"
#include "numerics/console.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

// The first `count` numbers of a line, each a whole blank-separated word; false when the line has
// fewer or one of them is not a usable coordinate.
bool readLeadingNumbers(const std::string& line, double* values, int count) {
  const char* p = line.data();
  const char* end = p + line.size();
  for (int i = 0; i < count; ++i) {
    while (p < end && isBlank(*p)) ++p;
    const char* after = parseNumberText(p, end, values[i]);
    if (!after || (after < end && !isBlank(*after)) || !isUsableCoordinate(values[i])) return false;
    p = after;
  }
  return true;
}

bool isBlankLine(const std::string& line) {
  for (char c : line)
    if (!isBlank(c)) return false;
  return true;
}

// Reads "x y z" (and "s" when `withValue`) lines into `points` and `values`; false, with the
// reason printed, when the file cannot be read or holds no point.
bool readPointFile(const std::string& path, bool withValue, std::vector<Vec3>& points, std::vector<double>& values) {
  std::ifstream in;
  switch (openTextFile(path, in)) {
    case TextFileOpen::Missing:
      console().errf("%s\n", openFailureMessage(path).c_str());
      return false;
    case TextFileOpen::NotRegular:
      return false;
    case TextFileOpen::Opened:
      break;
  }
  const int count = withValue ? 4 : 3;
  std::string line;
  bool tooLong = false;
  int lineNumber = 0, skipped = 0, firstSkipped = 0;
  while (readLine(in, line, tooLong)) {
    ++lineNumber;
    if (isBlankLine(line)) continue;
    double numbers[4];
    if (!readLeadingNumbers(line, numbers, count)) {
      if (skipped++ == 0) firstSkipped = lineNumber;
      continue;
    }
    points.emplace_back(numbers[0], numbers[1], numbers[2]);
    if (withValue) values.push_back(numbers[3]);
  }
  if (tooLong) {
    console().errf("%s line %d is longer than 1 MiB\n", path.c_str(), lineNumber + 1);
    return false;
  }
  if (skipped > 0)
    console().errf("%s: skipped %d line%s without \"%s\" as numbers within ±1e15, the first is line %d\n", path.c_str(),
                   skipped, skipped == 1 ? "" : "s", withValue ? "x y z s" : "x y z", firstSkipped);
  if (points.empty()) {
    console().errf("%s holds no point\n", path.c_str());
    return false;
  }
  return true;
}

bool readInto(PointCloud& cloud, const std::string& path, bool withValue) {
  std::vector<Vec3> points;
  std::vector<double> values;
  if (!readPointFile(path, withValue, points, values)) {
    console().err("the point cloud is left as it was\n");
    return false;
  }
  cloud.setPoints(std::move(points), std::move(values));
  return true;
}

}  // namespace

bool PointCloud::readPoints(const std::string& path) { return readInto(*this, path, false); }

bool PointCloud::readColoredPoints(const std::string& path) { return readInto(*this, path, true); }

}  // namespace corvane
