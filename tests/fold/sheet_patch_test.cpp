/*
 * Checks on a square of two triangles what SheetPatch takes from its mesh when constructed, and
 * what a second setupFromMesh resets or keeps.
 */
#include "fold/sheet_patch.h"

#include <gtest/gtest.h>

#include "mesh/sheet_mesh.h"
#include "mesh/triangulation_result.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

//  3 +-----+ 2
//    |   / |     fold 0 along the diagonal 0-2
//    |  /  |
//  0 +-----+ 1
TriangulationResult squareWithDiagonalFold() {
  TriangulationResult r;
  r.points = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  r.pointMarkers = {0, 0, 0, 0};
  r.triangles = {{0, 1, 2}, {0, 2, 3}};
  r.segments = {{0, 2}};
  r.segmentMarkers = {kFoldMarkerBase};
  return r;
}

TEST(SheetPatch, SetupSizesEveryListAndResetsTheField) {
  testing::ConsoleCapture capture;
  CSheetMesh mesh(squareWithDiagonalFold(), 0.5, SheetParams{});
  SheetPatch patch(&mesh);
  EXPECT_EQ(patch.foldAngle.size(), 4u);
  EXPECT_EQ(patch.foldletSums.size(), 4u);
  EXPECT_EQ(patch.faceDistortion.size(), 2u);
  // Four sides and the diagonal make 5 edges, so these two lists hold 10 entries: a border edge
  // counts with both its halfedges.
  EXPECT_EQ(patch.foldTargets.size(), mesh.n_halfedges());
  EXPECT_EQ(patch.relativeRotations.size(), mesh.n_halfedges());
  for (int i = 0; i < 4; ++i) {
    const auto v = mesh.vertex_handle(i);
    EXPECT_EQ(patch.foldDir[i], mesh.foldTangent(v));
    EXPECT_EQ(patch.simPositions[i], Vec3(mesh.uv(v).x(), mesh.uv(v).y(), 0));
    EXPECT_DOUBLE_EQ(patch.foldWidth[i], mesh.widthAnisoLength);
  }
  EXPECT_NEAR(patch.foldDir[0].norm(), 1, 1e-12);  // on the fold
  EXPECT_EQ(patch.foldDir[1], Vec2::Zero());

  // A second set-up resets the state but keeps the fold angles and velocities.
  patch.foldAngles = {0.5};
  // Each field gets a value that a reset would change, so keeping and resetting can be told apart.
  // foldAngles has an entry per fold and keeps its 0.5, while foldAngle has one per vertex and
  // goes from 1 back to 0.
  patch.seedVertex = 2;
  patch.selectedFolds = {0};
  patch.velocity[1] = Vec3(1, 2, 3);
  patch.foldAngle[3] = 1;
  patch.setupFromMesh();
  EXPECT_EQ(patch.seedVertex, -1);
  EXPECT_TRUE(patch.selectedFolds.empty());
  EXPECT_EQ(patch.foldAngles, std::vector<double>{0.5});
  EXPECT_EQ(patch.velocity[1], Vec3(1, 2, 3));
  EXPECT_EQ(patch.foldAngle[3], 0);
}

}  // namespace
}  // namespace corvane
