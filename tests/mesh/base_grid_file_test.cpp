// The base-grid file: writing, reading back, the sample cylinder, and files that cannot carry a grid.

#include "mesh/base_grid_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "mesh/base_grid_sample.h"
#include "mesh/sheet_mesh.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// Checks the file's text line by line first, then the grid in memory, so a fault in the writer and
// a fault in the sample show up apart.
TEST(BaseGridFile, SampleCylinderFileHas61By101Points) {
  ScratchDir dir;
  const BaseGrid grid = cylinderSampleGrid();
  ASSERT_TRUE(writeBaseGridFile(grid, (dir / "c.base").string()));
  std::istringstream text(readFile(dir / "c.base"));
  std::string line;
  // The counts line is taken off here so that the loop below counts point lines only.
  std::getline(text, line);
  EXPECT_EQ(line, "61 101");
  int points = 0;
  while (std::getline(text, line)) {
    double x, y, z;
    std::istringstream fields(line);
    EXPECT_TRUE(fields >> x >> y >> z) << line;
    ++points;
  }
  // 61 rows of 101 points give 61 * 101 = 6161 lines.
  EXPECT_EQ(points, 6161);
  // A cylinder of circumference 6 round the y axis; the last row closes the turn on the first.
  for (size_t r = 0; r < grid.size(); ++r)
    for (size_t k = 0; k < grid[r].size(); ++k) {
      // Distance from the y axis times 2 pi is the circumference, so the radius must be 3 / pi,
      // about 0.955.
      EXPECT_NEAR(std::hypot(grid[r][k].x(), grid[r][k].z()) * 2 * std::numbers::pi, 6, 1e-12);
      // The height depends on k alone: k = 0 gives -3 and k = 100 gives -3 + 5 = 2.
      EXPECT_NEAR(grid[r][k].y(), -3 + 0.05 * k, 1e-12);
    }
  EXPECT_NEAR((grid[0][0] - grid[60][0]).norm(), 0, 1e-12);
  // Fixes where the turn starts; the radius and closing checks would also pass for a cylinder
  // rotated about its axis.
  EXPECT_NEAR((grid[0][0] - Vec3(0, -3, -3 / std::numbers::pi)).norm(), 0, 1e-15);
}

TEST(BaseGridFile, WrittenGridReadsBackExactly) {
  ScratchDir dir;
  // Two rows of three points, so swapped counts or a transposed point order would change the text.
  // The values mix signs, fractions and very small and large magnitudes.
  const BaseGrid grid = {{Vec3(1.23456789, -2, 3e-7), Vec3(0, 0, 0), Vec3(1e9, 2, 3)},
                         {Vec3(-0.5, 0.25, 1), Vec3(7, 8, 9), Vec3(4, 5, 6)}};
  ASSERT_TRUE(writeBaseGridFile(grid, (dir / "g.base").string()));
  // 1.23456789 must keep its nine digits; a default stream precision of six would write 1.23457
  // and lose the exact round trip.
  EXPECT_EQ(readFile(dir / "g.base"), "2 3\n1.23456789 -2 3e-07\n0 0 0\n1e+09 2 3\n-0.5 0.25 1\n7 8 9\n4 5 6\n");
  BaseGrid read;
  ASSERT_EQ(readBaseGrid(read, (dir / "g.base").string()), BaseGridRead::Read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read, grid);
}

TEST(BaseGridFile, ReaderAcceptsAnyWhiteSpace) {
  ScratchDir dir;
  // Mixes a tab, a blank line, a CRLF ending, a plus sign, an exponent and a last number with no
  // newline. The first point shares a line with the counts and the last two points share one, so
  // points have to be taken by number order and not by line.
  writeFile(dir / "w.base", "  2\t2 0 0 0\n\n1 0 0\r\n 0 1 0   0 +1 1e0");
  BaseGrid grid;
  ASSERT_EQ(readBaseGrid(grid, (dir / "w.base").string()), BaseGridRead::Read);
  EXPECT_EQ(grid, (BaseGrid{{Vec3(0, 0, 0), Vec3(1, 0, 0)}, {Vec3(0, 1, 0), Vec3(0, 1, 1)}}));
}

TEST(BaseGridFile, WritersRefuseGridsWithoutRowsOrWithShortRows) {
  ScratchDir dir;
  // The second case has two points in row 0 but one in row 1, which a single column count cannot
  // describe.
  const BaseGrid cases[] = {{}, {{Vec3::Zero(), Vec3::Zero()}, {Vec3::Zero()}}};
  for (const BaseGrid& grid : cases) {
    ConsoleCapture capture;
    EXPECT_FALSE(writeBaseGridFile(grid, (dir / "x.base").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.base"));
    // The refusal is silent: the return value is the only sign of it.
    EXPECT_EQ(capture.all(), "");
  }
}

TEST(BaseGridFile, MeshSavesItsGridAndReportsAFileItCannotCreate) {
  ScratchDir dir;
  CSheetMesh mesh;
  ConsoleCapture capture;
  EXPECT_FALSE(mesh.saveBaseGrid((dir / "none.base").string()));  // no grid
  BaseGrid grid;
  // The mesh holds a pointer to this local grid, so filling grid further down changes what
  // saveBaseGrid writes without setting the pointer again.
  mesh.baseGrid = &grid;
  EXPECT_FALSE(mesh.saveBaseGrid((dir / "none.base").string()));  // no rows
  EXPECT_EQ(capture.all(), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "none.base"));
  grid = cylinderSampleGrid();
  EXPECT_TRUE(mesh.saveBaseGrid((dir / "c.base").string()));
  BaseGrid read;
  ASSERT_EQ(readBaseGrid(read, (dir / "c.base").string()), BaseGridRead::Read);
  EXPECT_EQ(read.size(), 61u);
  const std::string missing = (dir / "no-such-folder" / "c.base").string();
  EXPECT_FALSE(mesh.saveBaseGrid(missing));
  // The capture has run since before the first save, so this equality also shows that the
  // successful save printed nothing to standard output.
  EXPECT_EQ(capture.out(), "Failed to save file to : " + missing + " (No such file or directory)\n");
}

TEST(BaseGridFile, FilesThatCannotCarryAGridAreRefusedByName) {
  struct Case {
    const char* name;
    const char* text;
    const char* why;
  };
  // Rows and points are counted from 0 in the messages: with three of four points present, the
  // absent one is point 1 of row 1. Counts of 100000000 x 100000000 must fail at the first absent
  // point, not by reserving room for 1e16 points. 1e308 still fits a double and meets the range
  // limit, while 1e999 does not and is reported as not a number.
  const Case cases[] = {
      {"empty file", "", "missing row and column counts"},
      {"counts not numbers", "two 2\n", "missing row and column counts"},
      {"one row", "1 2\n0 0 0\n1 0 0\n", "1 x 2 points (at least 2 x 2 needed)"},
      {"one column", "3 1\n0 0 0\n1 0 0\n2 0 0\n", "3 x 1 points (at least 2 x 2 needed)"},
      {"negative count", "-2 2\n", "-2 x 2 points (at least 2 x 2 needed)"},
      {"unreadable number", "2 2\n0 0 0\n1 0 0\n0 1 zero\n1 1 0\n", "point 0 of row 1 missing or not a number"},
      {"number with junk", "2 2\n0 0 0\n1 0 0x\n0 1 0\n1 1 0\n", "point 1 of row 0 missing or not a number"},
      {"fewer points than counted", "2 2\n0 0 0\n1 0 0\n0 1 0\n", "point 1 of row 1 missing or not a number"},
      {"count the file cannot hold", "100000000 100000000\n0 0 0\n", "point 1 of row 0 missing or not a number"},
      {"nan", "2 2\n0 0 0\n1 0 0\n0 nan 0\n1 1 0\n", "point 0 of row 1: a number is not finite or beyond ±1e15"},
      {"inf", "2 2\n0 0 0\n1 0 -inf\n0 1 0\n1 1 0\n", "point 1 of row 0: a number is not finite or beyond ±1e15"},
      {"near the largest double", "2 2\n0 0 0\n1 0 0\n0 1 0\n1e308 1 0\n",
       "point 1 of row 1: a number is not finite or beyond ±1e15"},
      {"beyond a double", "2 2\n1e999 0 0\n1 0 0\n0 1 0\n1 1 0\n", "point 0 of row 0 missing or not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = (dir / "bad.base").string();
    writeFile(path, c.text);
    // Starts out filled so that the comparison with before shows that a refused file leaves the
    // caller's grid untouched.
    BaseGrid grid = {{Vec3(5, 5, 5), Vec3(6, 6, 6)}, {Vec3(7, 7, 7), Vec3(8, 8, 8)}};
    const BaseGrid before = grid;
    ConsoleCapture capture;
    EXPECT_EQ(readBaseGrid(grid, path), BaseGridRead::Malformed);
    EXPECT_EQ(grid, before);
    EXPECT_EQ(capture.err(), "Bad base grid file " + path + ": " + c.why + "\n");
  }
  BaseGrid grid;
  ConsoleCapture capture;
  // A file that does not exist has its own result and prints nothing, so a caller can treat it
  // differently from a malformed one.
  EXPECT_EQ(readBaseGrid(grid, "/no/such/file.base"), BaseGridRead::Missing);
  EXPECT_EQ(capture.all(), "");
}

// A device never ends its first line: only regular files are read.
TEST(BaseGridFile, OnlyRegularFilesAreRead) {
  // One character device and one directory, both of which exist and so must give Malformed, not
  // Missing.
  for (const char* path : {"/dev/zero", "/tmp"}) {
    SCOPED_TRACE(path);
    BaseGrid grid;
    ConsoleCapture capture;
    EXPECT_EQ(readBaseGrid(grid, path), BaseGridRead::Malformed);
    EXPECT_EQ(capture.err(), std::string(path) + " is not a regular file\n");
  }
}

}  // namespace
}  // namespace corvane
