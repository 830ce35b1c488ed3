/*
 * Tests the OBJ file that exportSheetsToObj writes for several meshes at once. Flat sheets are
 * built from hand-made triangulations and exported to a scratch folder. The result is then checked
 * as exact text, as an empty scene or a failed save, and through assimp as an independent reader.
 * Numbering is the main concern, because OBJ indices run through the whole file and do not restart
 * for each mesh.
 */
#include <gtest/gtest.h>

#include "mesh/apply_base.h"
#include "mesh/assimp_probe.h"
#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::gridTriangulation;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

CSheetMesh flatSheet(const TriangulationResult& t) {
  ConsoleCapture capture;
  CSheetMesh mesh(t, 1.0, SheetParams());
  // Puts the points in the plane z = 0 at their uv, which the v and vt lines expected below rely
  // on.
  applyBase(mesh);
  return mesh;
}

// A triangle (3 vertices) and a square of two triangles (4 vertices):
//
//   2             3---2
//   | \           | / |
//   0---1         0---1   (shifted by (5, 0))
TEST(SheetExport, SecondMeshIsNumberedAfterTheFirst) {
  TriangulationResult triangle;
  triangle.points = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)};
  triangle.pointMarkers = {0, 0, 0};
  triangle.triangles = {{0, 1, 2}};
  TriangulationResult square = gridTriangulation(1, 1, 0.5, Vec2(5, 0));
  const CSheetMesh a = flatSheet(triangle), b = flatSheet(square);
  ScratchDir dir;
  const std::string path = (dir / "scene.obj").string();
  ConsoleCapture capture;
  // The null entry must be skipped without shifting the numbering of the mesh after it.
  ASSERT_TRUE(exportSheetsToObj({&a, nullptr, &b}, path));
  // The first mesh uses numbers 1 to 3, so corner i of the square becomes i + 4: its triangle (0,
  // 1, 3) is written as 4, 5, 7.
  EXPECT_EQ(readFile(path),
            "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
            "v 5 0 0\nv 5.5 0 0\nv 5 0.5 0\nv 5.5 0.5 0\n"
            "vt 0 0\nvt 1 0\nvt 0 1\n"
            "vt 5 0\nvt 5.5 0\nvt 5 0.5\nvt 5.5 0.5\n"
            "f 1/1 2/2 3/3 \n"
            "f 4/4 5/5 7/7 \nf 4/4 7/7 6/6 \n");
  EXPECT_EQ(capture.all(), "");
}

TEST(SheetExport, EmptySceneGivesAnEmptyFileAndFailureLeavesNoFileAndSaysWhy) {
  ScratchDir dir;
  const std::string path = (dir / "scene.obj").string();
  // The old text shows that an empty scene replaces a previous file instead of leaving it.
  writeFile(path, "old");
  ASSERT_TRUE(exportSheetsToObj({}, path));
  EXPECT_EQ(readFile(path), "");
  ConsoleCapture capture;
  const std::string unwritable = (dir / "missing" / "scene.obj").string();
  EXPECT_FALSE(exportSheetsToObj({}, unwritable));
  EXPECT_EQ(capture.err(), "Failed to save file to : " + unwritable + " (No such file or directory)\n");
  // The writer must not create the absent folder on its own.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(SheetExport, OpensInAnIndependentReaderWithTheExpectedCounts) {
  // Skips instead of failing, as the tool is an optional install.
  if (!testing::assimpAvailable()) GTEST_SKIP() << "assimp-utils is not installed";
  // 4 x 3 cells: 20 vertices, 24 faces; 2 x 2 cells: 9 vertices, 8 faces.
  const CSheetMesh a = flatSheet(gridTriangulation(4, 3, 0.25, Vec2::Zero(), 0.2));
  const CSheetMesh b = flatSheet(gridTriangulation(2, 2, 0.5, Vec2(3, 0)));
  ScratchDir dir;
  const std::string path = (dir / "scene.obj").string();
  ASSERT_TRUE(exportSheetsToObj({&a, &b}, path));
  const testing::AssimpInfo info = testing::assimpInfo(path, false);
  ASSERT_TRUE(info.loaded) << info.output;
  // 20 + 9 = 29 vertices and 24 + 8 = 32 faces; wrong offsets for the second mesh could merge or
  // lose some.
  EXPECT_EQ(info.vertices, 29) << info.output;
  EXPECT_EQ(info.faces, 32) << info.output;
  EXPECT_EQ(info.primitives, "triangles") << info.output;
  // A raw import keeps one vertex per face corner.
  const testing::AssimpInfo raw = testing::assimpInfo(path, true);
  EXPECT_EQ(raw.faces, 32) << raw.output;
  EXPECT_EQ(raw.vertices, 3 * 32) << raw.output;
}

}  // namespace
}  // namespace corvane
