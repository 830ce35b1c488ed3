#include "model/sewing_border.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "mesh/sheet_fixtures.h"
#include "meshing/fold_refresh.h"
#include "model/sewing_fixtures.h"
#include "model/sketch_view.h"
#include "model/workbench.h"
#include "sewing/sewing.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::addMeshPatch;
using testing::ConsoleCapture;
using testing::gridTriangulation;
using testing::vertexAt;

//   6---7---8
//   | / | / |
//   3---4---5
//   | / | / |
//   0---1---2
TEST(SewingBorder, EveryBorderVertexOnceWithItsPositionInTheLoop) {
  ConsoleCapture capture;
  Scene scene;
  const CSheetMesh& mesh = addMeshPatch(scene, gridTriangulation(2, 2));
  rebuildSewing(scene);
  ASSERT_NE(scene.sewing, nullptr);
  const Polyline& boundary = scene.sewing->boundary;
  // All eight border vertices, the start vertex 0 included, each named by its own position.
  ASSERT_EQ(boundary.size(), 8u);
  ASSERT_EQ(scene.borderIndex.size(), 9u);
  EXPECT_EQ(scene.borderIndex[4], -1);
  std::set<int> positions;
  for (int v = 0; v < 9; ++v) {
    if (v == 4) continue;
    const int position = scene.borderIndex[v];
    ASSERT_GE(position, 0) << v;
    ASSERT_LT(position, 8) << v;
    EXPECT_EQ(boundary[position], mesh.uv(OpenMesh::VertexHandle(v))) << v;
    positions.insert(position);
  }
  EXPECT_EQ(positions.size(), 8u);
  // A closed walk around the square in unit steps, the first point not repeated.
  for (size_t i = 0; i < boundary.size(); ++i)
    EXPECT_DOUBLE_EQ((boundary[(i + 1) % boundary.size()] - boundary[i]).norm(), 1.0) << i;
  EXPECT_TRUE(scene.sewing->seams.empty());
  EXPECT_TRUE(scene.sewing->edgeWeights.empty());
}

TEST(SewingBorder, RefreshKeepsTheSeamsRebuildDropsThem) {
  ConsoleCapture capture;
  Scene scene;
  addMeshPatch(scene, gridTriangulation(2, 2));
  rebuildSewing(scene);
  scene.sewing->seams.push_back({0, 1, true, 3, 2, false});
  scene.sewing->boundary.clear();
  scene.borderIndex.clear();
  refreshSewingBoundary(scene);
  EXPECT_EQ(scene.sewing->boundary.size(), 8u);
  EXPECT_EQ(scene.borderIndex.size(), 9u);
  EXPECT_EQ(scene.sewing->seams.size(), 1u);
  rebuildSewing(scene);
  EXPECT_TRUE(scene.sewing->seams.empty());
}

// First-level neighbours of the centre of a 4 x 4 grid are all inner vertices: the search must go
// one ring further and take the first border vertex of the first neighbour it looked at.
TEST(SewingBorder, InnerVertexTakesTheFirstBorderVertexOfTheBreadthFirstSearch) {
  ConsoleCapture capture;
  Scene scene;
  const CSheetMesh& mesh = addMeshPatch(scene, gridTriangulation(4, 4));
  rebuildSewing(scene);
  const OpenMesh::VertexHandle centre(12);
  for (auto h : mesh.voh_range(centre)) ASSERT_FALSE(mesh.is_boundary(mesh.to_vertex_handle(h)));
  const auto firstNeighbour = mesh.to_vertex_handle(*mesh.voh_range(centre).begin());
  int expected = -1;
  for (auto h : mesh.voh_range(firstNeighbour))
    if (mesh.is_boundary(mesh.to_vertex_handle(h))) {
      expected = mesh.to_vertex_handle(h).idx();
      break;
    }
  ASSERT_GE(expected, 0);
  EXPECT_EQ(nearestBorderVertex(scene, 12), expected);
  EXPECT_EQ(nearestBorderVertex(scene, 0), 0);  // a border vertex is its own answer

  // addSeam maps the inner vertex to that border vertex.
  capture.clear();
  ASSERT_TRUE(addSeam(scene, 12, 4, true, 20, 24, false));
  EXPECT_EQ(capture.out(), "border sewing complete...\n");
  ASSERT_EQ(scene.sewing->seams.size(), 1u);
  const Seam& seam = scene.sewing->seams[0];
  EXPECT_EQ(seam.startA, scene.borderIndex[expected]);
  EXPECT_EQ(seam.endA, scene.borderIndex[4]);
  EXPECT_TRUE(seam.forwardA);
  EXPECT_EQ(seam.startB, scene.borderIndex[20]);
  EXPECT_EQ(seam.endB, scene.borderIndex[24]);
  EXPECT_FALSE(seam.forwardB);
}

//        3
//       /|\        a closed tetrahedron: every vertex is an inner vertex
//      / 2 \.
//     0-----1
std::unique_ptr<CSheetMesh> tetrahedron() {
  auto mesh = std::make_unique<CSheetMesh>();
  std::vector<OpenMesh::VertexHandle> v;
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0.5, 1, 0), Vec3(0.5, 0.4, 1)})
    v.push_back(mesh->addSheetVertex(p));
  for (const auto& face : std::vector<std::vector<int>>{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}})
    EXPECT_TRUE(mesh->addSheetFace({v[face[0]], v[face[1]], v[face[2]]}).is_valid());
  return mesh;
}

TEST(SewingBorder, MeshWithoutBorderReportsItAndAddsNoSeam) {
  ConsoleCapture capture;
  Scene scene;
  addMeshPatch(scene, tetrahedron());
  rebuildSewing(scene);
  ASSERT_NE(scene.sewing, nullptr);
  EXPECT_TRUE(scene.sewing->boundary.empty());
  EXPECT_EQ(nearestBorderVertex(scene, 2), -1);
  EXPECT_EQ(capture.err(), "no border vertex can be reached from vertex 2\n");
  capture.clear();
  EXPECT_FALSE(addSeam(scene, 0, 1, true, 2, 3, true));
  EXPECT_TRUE(scene.sewing->seams.empty());
  EXPECT_EQ(capture.out(), "");
  EXPECT_NE(capture.err().find("no border vertex"), std::string::npos);
}

TEST(SewingBorder, IndicesOfNoVertexAreRefused) {
  ConsoleCapture capture;
  Scene scene;
  addMeshPatch(scene, gridTriangulation(2, 2));
  rebuildSewing(scene);
  for (int vertex : {-1, 9, 1000}) {
    SCOPED_TRACE(vertex);
    capture.clear();
    EXPECT_EQ(nearestBorderVertex(scene, vertex), -1);
    EXPECT_NE(capture.err(), "");
    EXPECT_FALSE(addSeam(scene, 0, 1, true, vertex, 2, true));
    EXPECT_TRUE(scene.sewing->seams.empty());
  }
}

TEST(SewingBorder, AddSeamWithoutAPatchOrAfterClearingTheState) {
  ConsoleCapture capture;
  Scene scene;
  EXPECT_FALSE(addSeam(scene, 0, 1, true, 2, 3, true));
  EXPECT_EQ(capture.err(), "no patch selected\n");

  // clearSewing deletes the state; the next seam collects the border again.
  const CSheetMesh& mesh = addMeshPatch(scene, gridTriangulation(2, 2));
  scene.sewing.reset();
  scene.borderIndex.clear();
  capture.clear();
  ASSERT_TRUE(addSeam(scene, 0, 2, true, 8, 6, true));
  ASSERT_NE(scene.sewing, nullptr);
  ASSERT_EQ(scene.sewing->seams.size(), 1u);
  EXPECT_EQ(scene.sewing->boundary[scene.sewing->seams[0].endA], mesh.uv(OpenMesh::VertexHandle(2)));
}

// A re-meshed patch has other vertices: a seam picked on the new mesh must name the points of the
// vertices picked, not the positions an index collected from the old mesh gives them.
TEST(SewingBorder, SeamOnARemeshedPatchNamesThePickedPoints) {
  ConsoleCapture capture;
  Workbench wb;
  Scene& scene = *wb.scene;
  wb.sheetParams.meshReso = 0.5;
  scene.reso = 0.5;
  ASSERT_GT(testing::sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  ASSERT_NE(scene.sewing, nullptr);
  const size_t borderBefore = scene.sewing->boundary.size();
  wb.sheetParams.meshReso = 0.25;
  ASSERT_TRUE(applyResolution(wb.sheetParams, scene, SketchView{}));
  const CSheetMesh& mesh = *scene.meshes[0];
  const int picks[4] = {vertexAt(mesh, Vec2(0, 0)), vertexAt(mesh, Vec2(2, 0)), vertexAt(mesh, Vec2(0, 1)),
                        vertexAt(mesh, Vec2(2, 1))};
  for (int pick : picks) ASSERT_GE(pick, 0);
  ASSERT_TRUE(addSeam(scene, picks[0], picks[1], true, picks[2], picks[3], false));
  const Seam& seam = scene.sewing->seams.back();
  const Polyline& boundary = scene.sewing->boundary;
  EXPECT_GT(boundary.size(), borderBefore);
  EXPECT_EQ(boundary[seam.startA], Vec2(0, 0));
  EXPECT_EQ(boundary[seam.endA], Vec2(2, 0));
  EXPECT_EQ(boundary[seam.startB], Vec2(0, 1));
  EXPECT_EQ(boundary[seam.endB], Vec2(2, 1));
}

}  // namespace
}  // namespace corvane
