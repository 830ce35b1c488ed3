/*
 * Checks deformStep with bftFold set, where the sheet is laid out outward from a seed vertex using
 * the fold transforms. The tests share one order of calls: applyBase, then seed and fold angles
 * where a test has them, then rebuildFoldTransforms, then deformStep. Results are compared with
 * the mesh's uv coordinates at z = 0, which serve as the flat reference. The cases run from a flat
 * sheet through a single sharp fold to a disconnected piece and a missing seed.
 */
#include "fold/fold_kinematics.h"

#include <gtest/gtest.h>

#include <numbers>

#include "fold/deformation.h"
#include "fold/fold_transforms.h"
#include "grid_sheet.h"
#include "mesh/apply_base.h"
#include "numerics/angles.h"
#include "sheet_checks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using namespace testing;

SheetParams kinematicParams() {
  SheetParams params = gridParams();
  params.bftFold = 1;
  return params;
}

TEST(FoldKinematics, ZeroAnglesReproduceTheFlatSheet) {
  GridSheet sheet(9, 9, middleFold(), {0});
  applyBase(*sheet.mesh);
  sheet.patch->seedVertex = 30;
  // Every point starts at (5, 5, 5), so a vertex the step fails to write shows up in the
  // comparison below.
  for (auto v : sheet.mesh->vertices()) sheet.mesh->set_point(v, OpenMesh::Vec3d(5, 5, 5));
  rebuildFoldTransforms(*sheet.patch);
  ASSERT_TRUE(deformStep(*sheet.patch, kinematicParams()));
  const CSheetMesh& mesh = *sheet.mesh;
  for (auto v : mesh.vertices())
    EXPECT_LT((point(mesh, v.idx()) - Vec3(mesh.uv(v).x(), mesh.uv(v).y(), 0)).norm(), 1e-9) << v.idx();
}

// Laying the folded stencils down one by one from the seed gives the two planes of the fold.
TEST(FoldKinematics, StraightSharpFoldGivesTwoPlanesTheFoldAngleApart) {
  for (double degrees : {30.0, 90.0, 150.0, -90.0}) {
    SCOPED_TRACE(degrees);
    const double theta = degrees * kDegree;
    GridSheet sheet(9, 9, middleFold(), {theta});
    applyBase(*sheet.mesh);
    // Column 4 of the 9 x 9 grid is the fold, vertices 4, 13, ... 76. Its angles go in before the
    // transforms are rebuilt.
    for (int r = 0; r < 9; ++r) sheet.patch->foldAngle[r * 9 + 4] = theta;
    // Vertex 20 = 2 * 9 + 2 is row 2, column 2, clear of the fold on its left.
    sheet.patch->seedVertex = 20;
    rebuildFoldTransforms(*sheet.patch);
    ASSERT_TRUE(deformStep(*sheet.patch, kinematicParams()));
    const CSheetMesh& mesh = *sheet.mesh;
    // The angle between normals has no sign, so the -90 case is expected to read 90.
    EXPECT_NEAR(angleBetween(sideNormal(mesh, leftSide), sideNormal(mesh, rightSide)), std::abs(theta), 1 * kDegree);
    expectEdgeLengthsPreserved(mesh, 1e-6);
    // Exact equality: the seed anchors the layout at its flat position, with no round-off.
    EXPECT_EQ(point(mesh, 20), Vec3(mesh.uv(mesh.vertex_handle(20)).x(), mesh.uv(mesh.vertex_handle(20)).y(), 0));
  }
}

// A sheet in two pieces: the piece without the seed cannot be reached and keeps its points.
TEST(FoldKinematics, VerticesNotConnectedToTheSeedKeepTheirPoints) {
  TriangulationResult t;
  t.points = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(5, 0), Vec2(6, 0), Vec2(5, 1)};
  t.pointMarkers.assign(6, 0);
  t.triangles = {{0, 1, 2}, {3, 4, 5}};
  CSheetMesh mesh(t, 1.0, gridParams());
  applyBase(mesh);
  SheetPatch patch(&mesh);
  // Each x is the vertex's own index, so points swapped between vertices would be noticed too.
  for (auto v : mesh.vertices()) mesh.set_point(v, OpenMesh::Vec3d(v.idx(), 7, 7));
  patch.seedVertex = 0;
  rebuildFoldTransforms(patch);
  ASSERT_TRUE(deformStep(patch, kinematicParams()));
  for (int v : {0, 1, 2})
    EXPECT_LT((point(mesh, v) - Vec3(mesh.uv(mesh.vertex_handle(v)).x(), mesh.uv(mesh.vertex_handle(v)).y(), 0)).norm(),
              1e-12);
  for (int v : {3, 4, 5}) EXPECT_EQ(point(mesh, v), Vec3(v, 7, 7));
}

TEST(FoldKinematics, WithoutSeedPrintsTheMessageAndChangesNothing) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {});
  applyBase(*sheet.mesh);
  rebuildFoldTransforms(*sheet.patch);
  sheet.mesh->set_point(sheet.mesh->vertex_handle(4), OpenMesh::Vec3d(7, 8, 9));
  // Drops whatever the set-up printed, as the message is compared whole.
  capture.clear();
  EXPECT_FALSE(deformStep(*sheet.patch, kinematicParams()));
  EXPECT_EQ(capture.err(), "Please specify a fold seed vertex\n");
  EXPECT_EQ(point(*sheet.mesh, 4), Vec3(7, 8, 9));
}

}  // namespace
}  // namespace corvane
