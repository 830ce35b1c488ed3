#include "fold/fold_influence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "fold/fold_field_setup.h"
#include "fold/fold_width_angle.h"
#include "fold/grid_sheet.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::GridSheet;

double sum(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

std::vector<int> itemVertices(const SheetPatch& patch, int fold) {
  std::vector<int> vertices;
  for (const InfluenceItem& item : patch.influenceItems[fold]) vertices.push_back(item.vertex);
  return vertices;
}

struct CoverageCase {
  const char* name;
  double d0, d1, d2, w;
  double expected;  // fraction of the area within w
};

// With the distance linear along every edge the part within w is a triangle or a triangle's
// complement: (1 - t)^2 of the area for equal crossing parameters t from the odd corner.
const CoverageCase kCoverage[] = {
    {"all inside", 0.0, 0.5, 1.0, 1.0, 1.0},
    {"one out, crossings half way", 0.0, 0.0, 2.0, 1.0, 0.75},
    {"one out, crossings a quarter from the outer corner", 0.0, 0.0, 4.0 / 3.0, 1.0, 1 - 0.25 * 0.25},
    {"two out, crossings half way", 0.0, 2.0, 2.0, 1.0, 0.25},
    {"two out, crossings at three quarters from the inner corner", 0.0, 4.0, 4.0, 3.0, 0.75 * 0.75},
    {"all out", 2.0, 3.0, 4.0, 1.0, 0.0},
};

TEST(TriangleCoverage, CutTriangleFractionsAndCornerOrderDoesNotMatter) {
  for (const CoverageCase& c : kCoverage) {
    SCOPED_TRACE(c.name);
    const double area = 2.5;
    std::array<double, 3> d = {c.d0, c.d1, c.d2};
    std::sort(d.begin(), d.end());
    do {
      EXPECT_NEAR(triangleCoverage(area, d[0], d[1], d[2], c.w), area * c.expected, 1e-12);
    } while (std::next_permutation(d.begin(), d.end()));
  }
}

//  6---7---8
//  | / | / |
//  3===4===5   fold 0 along 3-4-5 (tangent (1, 0))
//  | / | / |
//  0---1---2
TEST(FoldInfluence, NarrowFoldListsItsLineVerticesWithTheStatedTotalWeight) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {{3, 4, 5}}, {1.0});
  SheetPatch& patch = *sheet.patch;
  setFoldWidthAngle(patch, 0, 0.5, 1.0);  // width factor 0.5 < 1, the distance of every off-line vertex
  setupFoldField(patch, SheetParams{}, true);

  std::vector<int> vertices = itemVertices(patch, 0);
  std::sort(vertices.begin(), vertices.end());
  EXPECT_EQ(vertices, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(patch.influenceDistances[0], (std::vector<double>{0, 0, 0}));
  const double n = 3, e = 2;
  EXPECT_NEAR(sum(patch.influenceWeights[0]), (1 + 0.009 * std::sqrt(n)) * (e + 1), 1e-12);
  for (double w : patch.influenceWeights[0]) EXPECT_GT(w, 0);
}

TEST(FoldInfluence, WideFoldReachesTheRowsBesideItWithTheNearestDirection) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {{3, 4, 5}}, {1.0});
  SheetPatch& patch = *sheet.patch;
  setFoldWidthAngle(patch, 0, 1.5, 1.0);
  SheetParams params;
  params.diffuseScale = 0.1;
  setupFoldField(patch, params, true);

  const auto& items = patch.influenceItems[0];
  ASSERT_EQ(items.size(), 9u);
  for (size_t k = 0; k < items.size(); ++k) {
    const int v = items[k].vertex;
    SCOPED_TRACE(v);
    const bool onLine = v >= 3 && v <= 5;
    EXPECT_EQ(k < 3, onLine) << "line vertices come first";
    EXPECT_DOUBLE_EQ(patch.influenceDistances[0][k], onLine ? 0.0 : 1.0);
    EXPECT_NEAR(std::abs(items[k].direction.x()), 1, 1e-12);
    EXPECT_NEAR(items[k].direction.y(), 0, 1e-12);
  }
  EXPECT_NEAR(sum(patch.influenceWeights[0]), (1 + 0.1 * 3) * 3, 1e-12);
}

TEST(FoldInfluence, FoldWithoutWidthOrWithoutMeshEntryHasNoRegion) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {{3, 4, 5}}, {1.0, 0.5});  // fold 1 has an angle but no edges
  SheetPatch& patch = *sheet.patch;
  setFoldWidthAngle(patch, 0, 0.0, 1.0);
  buildFoldInfluence(patch, SheetParams{});
  ASSERT_EQ(patch.influenceItems.size(), 2u);
  EXPECT_TRUE(patch.influenceItems[0].empty());
  EXPECT_TRUE(patch.influenceItems[1].empty());
  EXPECT_TRUE(patch.influenceWeights[1].empty());
}

//  6---7---8
//  | / H / |
//  3===4===5   fold 0 along 3-4-5, fold 1 along 1-4-7: vertex 4 is a crossing
//  | / H / |
//  0---1---2
TEST(FoldInfluence, CrossingEndDirectionFollowsTheFoldThroughTheCrossing) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {{3, 4, 5}, {1, 4, 7}}, {1.0, 1.0});
  SheetPatch& patch = *sheet.patch;
  ASSERT_EQ(sheet.mesh->vertexFoldId(sheet.mesh->vertex_handle(4)), -2);
  ASSERT_EQ(patch.foldDir[4], Vec2::Zero());
  // Vertex 1 is nearest to the crossing end of fold 0: its direction is fold 0's, not the
  // crossing's zero tangent.
  const FoldDistance toRow = foldDistanceDirection(patch, 0, Vec2(1, 0));
  EXPECT_DOUBLE_EQ(toRow.distance, 1);
  EXPECT_NEAR(std::abs(toRow.direction.x()), 1, 1e-12);
  EXPECT_NEAR(toRow.direction.y(), 0, 1e-12);
  const FoldDistance toColumn = foldDistanceDirection(patch, 1, Vec2(0.25, 1.5));
  EXPECT_DOUBLE_EQ(toColumn.distance, 0.75);
  EXPECT_NEAR(std::abs(toColumn.direction.y()), 1, 1e-12);
}

TEST(FoldInfluence, DirectionBlendsTheEndDirectionsAlongTheSegment) {
  ConsoleCapture capture;
  //  3---4---5
  //  | / | / |
  //  0===1===2   fold 0 along 0-1-2
  GridSheet sheet(3, 2, {{0, 1, 2}}, {1.0});
  SheetPatch& patch = *sheet.patch;
  // Tilt the end directions by hand; opposite signs must not cancel.
  patch.foldDir[0] = Vec2(1, 0);
  patch.foldDir[1] = Vec2(0.6, -0.8);
  patch.foldDir[2] = Vec2(-0.6, 0.8);
  // Half way along 0-1: (A + B) / 2 = (0.8, -0.4).
  const FoldDistance first = foldDistanceDirection(patch, 0, Vec2(0.5, 0.5));
  EXPECT_NEAR(first.distance, 0.5, 1e-12);
  EXPECT_NEAR(std::abs(first.direction.dot(Vec2(2, -1).normalized())), 1, 1e-12);
  // On the second edge the end directions are opposite: the blend flips B instead of cancelling.
  const FoldDistance second = foldDistanceDirection(patch, 0, Vec2(1.5, -0.5));
  EXPECT_NEAR(second.distance, 0.5, 1e-12);
  EXPECT_NEAR(std::abs(second.direction.dot(Vec2(0.6, -0.8))), 1, 1e-12);
}

}  // namespace
}  // namespace corvane
