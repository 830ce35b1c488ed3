#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "files/project_file.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "model/sewing_border.h"
#include "model/sewing_fixtures.h"
#include "model/workbench.h"
#include "sewing/sewing.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::ScratchDir;
using testing::sketchRectangle;
using testing::vertexAt;

bool runCommand(Workbench& wb, const char* name, int id) {
  const Command* command = findCommand(name);
  EXPECT_NE(command, nullptr) << name;
  if (!command) return false;
  EXPECT_EQ(command->id, id);
  return command->run(wb, "");
}

int borderVertexCount(const CSheetMesh& mesh) {
  int count = 0;
  for (auto v : mesh.vertices()) count += mesh.is_boundary(v) ? 1 : 0;
  return count;
}

TEST(SewingCommands, SketchedPatchAndLoadedProjectCollectTheBorderOfTheSelectedPatch) {
  ConsoleCapture capture;
  ScratchDir dir;
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.5;
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  ASSERT_NE(scene.sewing, nullptr);
  EXPECT_EQ(static_cast<int>(scene.sewing->boundary.size()), borderVertexCount(*scene.meshes[0]));
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(3, 0), 1, 1), 0);
  EXPECT_EQ(scene.selectedPatch, 1);
  ASSERT_NE(scene.sewing, nullptr);
  for (const Vec2& point : scene.sewing->boundary) EXPECT_GE(point.x(), 3);  // the new patch's border
  ASSERT_TRUE(saveProject(scene, (dir / "two.xml").string()));

  Workbench loaded;
  loaded.sheetParams.meshReso = 0.5;
  ASSERT_TRUE(loadProject(loaded, (dir / "two.xml").string())) << capture.all();
  const Scene& again = *loaded.scene;
  ASSERT_EQ(again.selectedPatch, 0);
  ASSERT_NE(again.sewing, nullptr);
  const CSheetMesh& mesh = *again.meshes[0];
  ASSERT_EQ(again.borderIndex.size(), mesh.n_vertices());
  EXPECT_EQ(static_cast<int>(again.sewing->boundary.size()), borderVertexCount(mesh));
  for (auto v : mesh.vertices())
    if (mesh.is_boundary(v))
      EXPECT_EQ(again.sewing->boundary[again.borderIndex[v.idx()]], mesh.uv(v));
    else
      EXPECT_EQ(again.borderIndex[v.idx()], -1);
}

TEST(SewingCommands, SewingArcSewsEachConsecutivePickWithTheSewMode) {
  ConsoleCapture capture;
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.5;
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  CSheetMesh& mesh = *scene.meshes[0];
  const std::vector<int> picks = {vertexAt(mesh, Vec2(0, 0)), vertexAt(mesh, Vec2(2, 0)), vertexAt(mesh, Vec2(2, 1))};
  wb.sheetParams.SewMode = 2;
  ASSERT_TRUE(addSewingArc(picks, scene, wb.sheetParams));
  ASSERT_EQ(scene.sewingArcs[0].size(), 1u);
  EXPECT_EQ(scene.sewingArcs[0][0], (Polyline{Vec2(0, 0), Vec2(2, 0), Vec2(2, 1)}));
  EXPECT_EQ(mesh.sewPairs, (std::vector<SewPair>{{picks[0], picks[1], 2}, {picks[1], picks[2], 2}}));
  const auto& groups = scene.sheetPatches[0]->sewGroups;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].vertices, (std::vector<int>{picks[1], picks[2]}));
  EXPECT_EQ(groups[1].mode, 2);

  // A pick that names no vertex changes nothing.
  EXPECT_FALSE(addSewingArc({picks[0], static_cast<int>(mesh.n_vertices())}, scene, wb.sheetParams));
  EXPECT_EQ(scene.sewingArcs[0].size(), 1u);
  EXPECT_EQ(mesh.sewPairs.size(), 2u);
}

// Optimising the sewing of a patch without seams keeps the arcs sewn by hand: the pairs of no seams
// would have replaced them with none.
TEST(SewingCommands, SewOptimizeWithoutSeamsKeepsTheArcs) {
  ConsoleCapture capture;
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.5;
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  CSheetMesh& mesh = *scene.meshes[0];
  ASSERT_TRUE(addSewingArc({vertexAt(mesh, Vec2(0, 0)), vertexAt(mesh, Vec2(2, 0))}, scene, wb.sheetParams));
  const std::vector<Polyline> arcs = scene.sewingArcs[0];
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_TRUE(runCommand(wb, "doSewOptimize", 32830)) << capture.all();
  EXPECT_EQ(scene.sewingArcs[0], arcs);
}

TEST(SewingCommands, ClearSewingEmptiesTheArcsOfEveryPatch) {
  ConsoleCapture capture;
  Workbench wb;
  Scene& scene = *wb.scene;
  EXPECT_TRUE(runCommand(wb, "clearSewing", 32820));  // nothing selected: nothing happens
  EXPECT_EQ(capture.all(), "");

  scene.reso = 0.5;
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(3, 0), 1, 1), 0);
  scene.sewingArcs[0].push_back({Vec2(0, 0), Vec2(2, 0)});
  CSheetMesh& selected = *scene.meshes[1];
  ASSERT_TRUE(addSewingArc({vertexAt(selected, Vec2(3, 0)), vertexAt(selected, Vec2(4, 1))}, scene, wb.sheetParams));
  ASSERT_TRUE(addSeam(scene, vertexAt(selected, Vec2(3, 0)), vertexAt(selected, Vec2(4, 0)), true,
                      vertexAt(selected, Vec2(3, 1)), vertexAt(selected, Vec2(4, 1)), false));

  EXPECT_TRUE(runCommand(wb, "clearSewing", 32820));
  ASSERT_EQ(scene.sewingArcs.size(), 2u);
  EXPECT_TRUE(scene.sewingArcs[0].empty());
  EXPECT_TRUE(scene.sewingArcs[1].empty());
  EXPECT_TRUE(selected.sewPairs.empty());
  EXPECT_TRUE(scene.sheetPatches[1]->sewGroups.empty());
  EXPECT_EQ(scene.sewing, nullptr);
  EXPECT_EQ(scene.sheetPatches[1]->seedVertex, selected.centerVertex);  // deformed again
}

TEST(SewingCommands, SewOptimizeWithoutAPatchDoesNothingAndSaysWhy) {
  ConsoleCapture capture;
  Workbench wb;
  ScratchDir dir;
  std::filesystem::current_path(dir.path());
  EXPECT_FALSE(runCommand(wb, "doSewOptimize", 32830));
  EXPECT_EQ(capture.all(), "no patch selected\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "mat.txt"));
}

//   12--13--14--15
//    | / | / | / |
//    8---9--10--11
//    | / |   | / |     the middle cell is a hole; its corner 5 is renumbered 0, so the border
//    4---0---6---7     loop through the lowest vertex is the hole's
//    | / | / | / |
//    5---1---2---3
TEST(SewingCommands, SewOptimizeRefusesTheBorderOfAHole) {
  TriangulationResult grid = testing::gridTriangulation(3, 3);
  grid.triangles.erase(grid.triangles.begin() + 8, grid.triangles.begin() + 10);
  std::swap(grid.points[0], grid.points[5]);
  for (auto& triangle : grid.triangles)
    for (int& corner : triangle) corner = corner == 0 ? 5 : corner == 5 ? 0 : corner;
  ConsoleCapture capture;
  ScratchDir dir;
  std::filesystem::current_path(dir.path());
  Workbench wb;
  Scene& scene = *wb.scene;
  testing::addMeshPatch(scene, grid);
  const Polyline outline{Vec2(0, 0), Vec2(3, 0), Vec2(3, 3), Vec2(0, 3)};
  scene.outlines[0] = {outline};
  rebuildSewing(scene);
  ASSERT_EQ(scene.sewing->boundary.size(), 4u);  // the hole's corners
  capture.clear();
  EXPECT_FALSE(runCommand(wb, "doSewOptimize", 32830));
  EXPECT_EQ(capture.err(), "the sewing border is the border of a hole; the outline is left as it is\n");
  EXPECT_EQ(scene.outlines[0], std::vector<Polyline>{outline});
  EXPECT_FALSE(std::filesystem::exists(dir / "mat.txt"));
}

// A sheet whose uv lies on a line gives a border that cannot be triangulated: the patch keeps its
// sheet, its outline and its sewing arcs.
TEST(SewingCommands, FailedRebuildKeepsTheOutlineAndTheArcs) {
  TriangulationResult flat;
  flat.points = {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)};
  flat.pointMarkers = {0, 0, 0};
  flat.triangles = {{0, 1, 2}};
  ConsoleCapture capture;
  ScratchDir dir;
  std::filesystem::current_path(dir.path());
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.5;
  testing::addMeshPatch(scene, flat);
  const Polyline outline{Vec2(0, 0), Vec2(2, 0), Vec2(1, 1)};
  const std::vector<Polyline> arcs{{Vec2(0, 0), Vec2(1, 1)}};
  scene.outlines[0] = {outline};
  scene.sewingArcs[0] = arcs;
  const CSheetMesh* sheet = scene.meshes[0].get();
  rebuildSewing(scene);
  capture.clear();
  EXPECT_FALSE(runCommand(wb, "doSewOptimize", 32830));
  EXPECT_EQ(capture.err(), "Constrained Delaunay triangulation failed!!!\n");
  EXPECT_EQ(scene.meshes[0].get(), sheet);
  EXPECT_EQ(scene.outlines[0], std::vector<Polyline>{outline});
  EXPECT_EQ(scene.sewingArcs[0], arcs);
}

// The two short sides of a 2 x 1 rectangle sewn to each other: after the optimisation every pair
// of seam points is a pair of sewn mesh vertices, and the deformation puts the two on one point.
//
//   TL +---------------+ TR
//   B ^|               |^ A     arc A: BR -> TR, arc B: BL -> TL
//   BL +---------------+ BR
TEST(SewingCommands, SewOptimizeSewsEveryPairOfASketchedPatch) {
  ConsoleCapture capture;
  ScratchDir dir;
  std::filesystem::current_path(dir.path());
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.25;
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  const CSheetMesh& sketched = *scene.meshes[0];
  const int bl = vertexAt(sketched, Vec2(0, 0)), br = vertexAt(sketched, Vec2(2, 0));
  const int tr = vertexAt(sketched, Vec2(2, 1)), tl = vertexAt(sketched, Vec2(0, 1));
  // The border runs counter-clockwise: BR -> TR is one step forward, BL -> TL one step backward.
  ASSERT_TRUE(addSeam(scene, br, tr, true, bl, tl, false));
  // A seam marked on a longer border names positions this one does not have.
  scene.sewing->seams.push_back({0, 1, true, 2, static_cast<int>(scene.sewing->boundary.size()), true});

  capture.clear();
  ASSERT_TRUE(runCommand(wb, "doSewOptimize", 32830)) << capture.all();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no dump folder, no dump
  EXPECT_EQ(capture.err(), "seam 1 names no point of the sewing border and was dropped\n");
  ASSERT_EQ(scene.sewing->seams.size(), 1u);

  // Equal sides, spacing 0.25: each side gets three inner points; five pairs, five arcs.
  const auto& arcs = scene.sewingArcs[0];
  ASSERT_EQ(arcs.size(), 5u);
  const CSheetMesh& mesh = *scene.meshes[0];
  ASSERT_EQ(mesh.sewPairs.size(), arcs.size());
  std::set<std::pair<int, int>> sewn;
  for (const SewPair& pair : mesh.sewPairs) sewn.insert(std::minmax(pair.a, pair.b));
  for (const Polyline& arc : arcs) {
    ASSERT_EQ(arc.size(), 2u);
    EXPECT_NEAR(arc[0].x(), 2, 1e-9);  // arc A's point first, on the right side
    EXPECT_NEAR(arc[1].x(), 0, 1e-9);
    EXPECT_NEAR(arc[0].y(), arc[1].y(), 1e-9);
    const int a = vertexAt(mesh, arc[0]), b = vertexAt(mesh, arc[1]);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_TRUE(sewn.count(std::minmax(a, b))) << a << " " << b;
    const auto gap = mesh.point(OpenMesh::VertexHandle(a)) - mesh.point(OpenMesh::VertexHandle(b));
    EXPECT_LT(gap.norm(), 1e-6) << a << " " << b;
  }
  // The outer outline is the optimised border; the seam names its corners.
  const Seam& seam = scene.sewing->seams[0];
  const Polyline& boundary = scene.sewing->boundary;
  EXPECT_EQ(scene.outlines[0][0], boundary);
  EXPECT_NEAR((boundary[seam.startA] - Vec2(2, 0)).norm(), 0, 1e-9);
  EXPECT_NEAR((boundary[seam.endB] - Vec2(0, 1)).norm(), 0, 1e-9);
}

// With a dump folder (made when missing) the border equations go there: n lines of n + 1 numbers
// for a border of n points, the coefficients of each line +1 and -1 for the two ends of its edge.
TEST(SewingCommands, SewOptimizeWritesItsEquationsIntoTheDumpFolder) {
  ConsoleCapture capture;
  ScratchDir dir;
  std::filesystem::current_path(dir.path());
  Workbench wb;
  wb.dumpFolder = (dir / "dumps" / "sewing").string();
  Scene& scene = *wb.scene;
  scene.reso = 0.25;
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  const size_t n = scene.sewing->boundary.size();
  ASSERT_TRUE(runCommand(wb, "doSewOptimize", 32830)) << capture.all();
  const std::filesystem::path matrix = dir / "dumps" / "sewing" / kSewMatrixFile;
  std::istringstream lines(testing::readFile(matrix));
  size_t rows = 0;
  for (std::string line; std::getline(lines, line); ++rows) {
    std::istringstream numbers(line);
    std::vector<double> row;
    for (double value; numbers >> value;) row.push_back(value);
    ASSERT_EQ(row.size(), n + 1) << line;
    int ends = 0;
    for (size_t k = 0; k + 2 < row.size(); ++k) {
      EXPECT_TRUE(row[k] == 0 || row[k] == 1 || row[k] == -1) << line;
      ends += row[k] != 0;
    }
    EXPECT_GE(ends, 1) << line;  // one end is the fixed point n - 1 on the edges that reach it
    EXPECT_LE(ends, 2) << line;
  }
  EXPECT_EQ(rows, n);
  std::set<std::filesystem::path> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) written.insert(entry.path());
  EXPECT_EQ(written, (std::set<std::filesystem::path>{dir / "dumps", dir / "dumps" / "sewing", matrix}));
}

}  // namespace
}  // namespace corvane
