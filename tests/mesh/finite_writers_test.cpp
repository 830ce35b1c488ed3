// The mesh-side writers of numbers (base grids, the mesh file, the whole-scene OBJ) refuse a value
// that is not finite: a message naming the file and the line, nothing written, any previous file
// kept.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "mesh/base_grid_file.h"
#include "mesh/sheet_mesh.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;
using VH = OpenMesh::VertexHandle;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One triangle: (0, 0, 0), (1, 0, 0), (0, 1, 0) with the same uv.
CSheetMesh triangle() {
  // The uv is set for b and c only; a relies on the uv a new vertex starts with.
  CSheetMesh mesh;
  const VH a = mesh.addSheetVertex(Vec3(0, 0, 0)), b = mesh.addSheetVertex(Vec3(1, 0, 0)),
           c = mesh.addSheetVertex(Vec3(0, 1, 0));
  mesh.setUv(b, Vec2(1, 0));
  mesh.setUv(c, Vec2(0, 1));
  mesh.addSheetFace({a, b, c});
  return mesh;
}

// One writer given a bad value. The write function builds its own mesh or grid, calls the writer
// on the path and passes on its result, so the test body needs no knowledge of the format.
struct WriterCase {
  const char* name;
  std::function<bool(const std::string& path)> write;
  std::string report;  // after "<path>: not written: "
};

// Holds no state; it exists to carry the WriterCase parameter.
class NonFiniteMeshWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(NonFiniteMeshWriter, RefusesAndKeepsThePreviousFile) {
  const WriterCase& c = GetParam();
  // Both starts matter: a writer that opened its target before checking the numbers would empty
  // the old file in one and leave a new one in the other.
  for (const bool previous : {true, false}) {
    SCOPED_TRACE(previous ? "over a previous file" : "no previous file");
    ScratchDir dir;
    const std::string path = (dir / "out.txt").string();
    if (previous) writeFile(path, "old\n");
    ConsoleCapture capture;
    EXPECT_FALSE(c.write(path));
    EXPECT_EQ(capture.err(), path + ": not written: " + c.report + "\n");
    EXPECT_EQ(capture.out(), "");
    // The old text must survive unchanged, not merely the file.
    if (previous) {
      EXPECT_EQ(readFile(path), "old\n");
    }
    // Nothing else is left behind either (no temporary file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), previous ? 1 : 0);
  }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteMeshWriter,
    ::testing::Values(
        WriterCase{"base_grid_file",
                   [](const std::string& path) {
                     const BaseGrid grid = {{Vec3(0, 0, 0), Vec3(0, 1, 0)}, {Vec3(1, 0, 0), Vec3(1, 1, kNan)}};
                     return writeBaseGridFile(grid, path);
                   },
                   "1 number is not finite, in line 5: 1 1 nan"},
        WriterCase{"sheet_base_grid",
                   [](const std::string& path) {
                     CSheetMesh mesh = triangle();
                     BaseGrid grid = {{Vec3(0, -kInf, 0), Vec3(0, 1, 0)}, {Vec3(1, 0, kNan), Vec3(1, 1, 0)}};
                     mesh.baseGrid = &grid;
                     return mesh.saveBaseGrid(path);
                   },
                   "2 numbers are not finite, the first in line 2: 0 -inf 0"},
        WriterCase{"mesh_file_point",
                   [](const std::string& path) {
                     CSheetMesh mesh = triangle();
                     mesh.set_point(VH(1), CSheetMesh::Point(kInf, 0, 0));
                     return mesh.saveMeshFile(path);
                   },
                   "1 number is not finite, in line 2: v inf 0 0"},
        WriterCase{"mesh_file_uv",
                   [](const std::string& path) {
                     CSheetMesh mesh = triangle();
                     // The three v lines come first, which puts the vt line of vertex 2 at 3 + 3 =
                     // 6.
                     mesh.setUv(VH(2), Vec2(0, kNan));
                     return mesh.saveMeshFile(path);
                   },
                   "1 number is not finite, in line 6: vt 0 nan"},
        WriterCase{"scene_export",
                   [](const std::string& path) {
                     const CSheetMesh a = triangle();
                     CSheetMesh b = triangle();
                     b.set_point(VH(0), CSheetMesh::Point(kNan, kNan, 0));
                     return exportSheetsToObj({&a, &b}, path);
                   },
                   "2 numbers are not finite, the first in line 4: v nan nan 0"}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// The whole-scene OBJ holds only numbers its own reader takes: a point at the readers' limit is
// written and reads back, one beyond it is refused like a number that is not finite.
TEST(SceneExport, RefusesWhatTheObjReaderRefuses) {
  struct Case {
    double value;
    bool written;
  };
  // The limit itself is accepted with either sign; 1.5e15 and -1e16 are finite but past it, and
  // infinity is the case with the shorter message.
  const Case cases[] = {{1e15, true}, {-1e15, true}, {123456, true}, {1.5e15, false}, {-1e16, false}, {kInf, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CSheetMesh mesh = triangle();
    mesh.set_point(VH(1), CSheetMesh::Point(c.value, 0, 0));
    ScratchDir dir;
    const std::string path = (dir / "scene.obj").string();
    ConsoleCapture capture;
    EXPECT_EQ(exportSheetsToObj({&mesh}, path), c.written);
    if (!c.written) {
      // The range is named only when the refused value is finite.
      const std::string refused = std::isfinite(c.value) ? "not finite or beyond ±1e15" : "not finite";
      // rfind with position 0 can match only at the start, so this is a prefix test. It stops
      // after "v " and leaves the printed form of the number open.
      EXPECT_EQ(capture.err().rfind(path + ": not written: 1 number is " + refused + ", in line 2: v ", 0), 0u)
          << capture.err();
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    CSheetMesh read;
    ASSERT_TRUE(read.loadMeshFile(path)) << capture.all();
    ASSERT_EQ(read.n_vertices(), 3u);
    // Exact equality: the text has to carry enough digits to give back the same double.
    EXPECT_EQ(read.point(VH(1))[0], c.value);
  }
}

}  // namespace
}  // namespace corvane
