#include <gtest/gtest.h>

#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::gridTriangulation;

//   6---7---8
//   | / | / |
//   3---4---5     boundary: 0 1 2 5 8 7 6 3, counter-clockwise
//   | / | / |
//   0---1---2
TEST(SheetMeshBoundary, LoopThroughTheLowestBoundaryVertex) {
  ConsoleCapture capture;
  const CSheetMesh mesh(gridTriangulation(2, 2), 1.0, SheetParams());
  std::vector<Vec2> points = {Vec2(9, 9)};
  std::vector<int> positions;
  mesh.boundaryLoop(points, positions);
  ASSERT_EQ(positions.size(), 9u);
  ASSERT_EQ(points.size(), 7u);  // eight boundary vertices, the start left out
  EXPECT_EQ(positions[0], 7);    // the start comes last in the walk
  EXPECT_EQ(positions[4], -1);
  int onLoop = 0;
  for (int v = 0; v < 9; ++v) {
    if (positions[v] < 0 || v == 0) continue;
    ++onLoop;
    // The vertex with walk position k sits at list index (appended - 2 - k).
    EXPECT_EQ(points[8 - 2 - positions[v]], mesh.uv(OpenMesh::VertexHandle(v))) << v;
  }
  EXPECT_EQ(onLoop, 7);
  // Consecutive list entries are neighbours on the boundary (unit steps along the square).
  for (size_t i = 1; i < points.size(); ++i) EXPECT_DOUBLE_EQ((points[i] - points[i - 1]).norm(), 1.0) << i;
  EXPECT_DOUBLE_EQ((points.front() - Vec2(0, 0)).norm(), 1.0);
  EXPECT_DOUBLE_EQ((points.back() - Vec2(0, 0)).norm(), 1.0);
}

}  // namespace
}  // namespace corvane
