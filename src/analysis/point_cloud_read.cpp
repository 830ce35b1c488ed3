// The two point-set readers of the point cloud.

#include <fstream>

#include "analysis/point_cloud.h"
#include "numerics/console.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

// Reads up to `most` numbers from the start of a line into `values`, each a whole blank-separated
// word and a usable coordinate; returns how many it read before a word that is not one.
int readLeadingNumbers(const std::string& line, double* values, int most) {
  const char* p = line.data();
  const char* end = p + line.size();
  for (int i = 0; i < most; ++i) {
    while (p < end && isBlank(*p)) ++p;
    const char* after = parseNumberText(p, end, values[i]);
    if (!after || (after < end && !isBlank(*after)) || !isUsableCoordinate(values[i])) return i;
    p = after;
  }
  return most;
}

bool isBlankLine(const std::string& line) {
  for (char c : line)
    if (!isBlank(c)) return false;
  return true;
}

// What a point file holds beside the points.
struct PointExtras {
  std::vector<double> values;  // "x y z s" files: one per point
  std::vector<Vec3> normals;   // "x y z [nx ny nz]" files: one per point, zero where a line has none
};

// Reads "x y z s" lines (`withValue`) or "x y z" and "x y z nx ny nz" lines into `points` and
// `extras`; false, with the reason printed, when the file cannot be read or holds no point.
bool readPointFile(const std::string& path, bool withValue, std::vector<Vec3>& points, PointExtras& extras) {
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
  const int needed = withValue ? 4 : 3;
  const int most = withValue ? 4 : 6;
  bool anyNormal = false;
  std::string line;
  bool tooLong = false;
  int lineNumber = 0, skipped = 0, firstSkipped = 0;
  while (readLine(in, line, tooLong)) {
    ++lineNumber;
    if (isBlankLine(line)) continue;
    double numbers[6];
    const int read = readLeadingNumbers(line, numbers, most);
    if (read < needed) {
      if (skipped++ == 0) firstSkipped = lineNumber;
      continue;
    }
    points.emplace_back(numbers[0], numbers[1], numbers[2]);
    if (withValue) {
      extras.values.push_back(numbers[3]);
    } else {
      extras.normals.push_back(read == 6 ? Vec3(numbers[3], numbers[4], numbers[5]) : Vec3::Zero());
      anyNormal = anyNormal || read == 6;
    }
  }
  if (!anyNormal) extras.normals.clear();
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
  PointExtras extras;
  if (!readPointFile(path, withValue, points, extras)) {
    console().err("the point cloud is left as it was\n");
    return false;
  }
  cloud.setPoints(std::move(points), std::move(extras.values), std::move(extras.normals));
  return true;
}

}  // namespace

bool PointCloud::readPoints(const std::string& path) { return readInto(*this, path, false); }

bool PointCloud::readColoredPoints(const std::string& path) { return readInto(*this, path, true); }

}  // namespace corvane
