// Two soft folds crossing in the middle of a square, one of them dragged through a sweep of angles
// as the slider drags it: the folded sheet follows smoothly, on one branch, the way each fold turns.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "fold/sheet_patch.h"
#include "meshing/fold_refresh.h"
#include "model/workbench.h"
#include "sketching/fold_selection.h"
#include "sketching/fold_slider_drag.h"
#include "sketching/sketch_fixtures.h"
#include "support/folded_points.h"
#include "support/ideal_fold.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::foldedPoints;
using testing::largestDistance;
using testing::rigidFitDistance;
using testing::toPixels;

constexpr double kCrossingSide = 4;

//  (0,4) +-----+-----+ (4,4)
//        |     |     |   fold 0 at x = 2 (the dragged one), fold 1 at y = 2, each from edge to
//        +-----+-----+   edge, crossing at the centre; both soft
//        |     |     |
//  (0,0) +-----+-----+ (4,0)
struct CrossingFolds {
  CrossingFolds(double degrees0, double degrees1, double width, double reso) {
    wb.scene->reso = reso;
    wb.sheetParams.meshReso = reso;
    const Polyline outline{Vec2(0, 0), Vec2(kCrossingSide, 0), Vec2(kCrossingSide, kCrossingSide), Vec2(0, kCrossingSide)};
    built = createPatchFromStroke(toPixels(outline), testing::toDesignUnits, scene(), wb.sheetParams) > 0;
    wb.sheetParams.currentFoldWidth = width;
    wb.sheetParams.currentFoldAngle = degrees0 * std::numbers::pi / 180;
    built =
        built && addFoldStroke(toPixels(Polyline{Vec2(2, -0.5), Vec2(2, 4.5)}), scene(), false, wb.sheetParams, view);
    wb.sheetParams.currentFoldAngle = degrees1 * std::numbers::pi / 180;
    built =
        built && addFoldStroke(toPixels(Polyline{Vec2(-0.5, 2), Vec2(4.5, 2)}), scene(), false, wb.sheetParams, view);
    built = built &&
            selectFoldsInRect(scene(), toPixels(Vec2(1.9, -1)), toPixels(Vec2(2.1, 5)), wb.sheetParams, view) &&
            scene().selectedFolds == std::vector<int>{0};
  }
  Scene& scene() { return *wb.scene; }
  const CSheetMesh& mesh() const { return *wb.scene->meshes[0]; }
  std::vector<Vec3> points() const { return foldedPoints(mesh()); }

  Vec3 pointOf(OpenMesh::VertexHandle v) const {
    const auto& p = mesh().point(v);
    return Vec3(p[0], p[1], p[2]);
  }

  // The signed turning of the fold at x = 2 (along y) or at y = 2 (along x) between the mean
  // normals of two regions beyond its band, away from the other fold: positive for a valley.
  double turningDegrees(bool alongY) const {
    auto regionNormal = [&](double low, double high) {
      Vec3 sum = Vec3::Zero();
      for (auto f : mesh().faces()) {
        bool inside = true;
        for (auto v : mesh().fv_range(f)) {
          const Vec2 uv = mesh().uv(v);
          const double across = alongY ? uv.x() : uv.y(), along = alongY ? uv.y() : uv.x();
          inside = inside && across > low && across < high && along > 2.8;
        }
        if (!inside) continue;
        std::vector<Vec3> c;
        for (auto v : mesh().fv_range(f)) c.push_back(pointOf(v));
        sum += (c[1] - c[0]).cross(c[2] - c[0]).normalized();
      }
      return sum.normalized();
    };
    // Fold 0 runs along +y; its left normal -x marks the side that turns by +θ. Fold 1 likewise.
    const Vec3 plus = alongY ? regionNormal(-1, 1.2) : regionNormal(2.8, 5);
    const Vec3 minus = alongY ? regionNormal(2.8, 5) : regionNormal(-1, 1.2);
    auto at = [&](double x, double y) {
      for (auto v : mesh().vertices())
        if ((mesh().uv(v) - Vec2(x, y)).norm() < 1e-9) return pointOf(v);
      ADD_FAILURE() << "no vertex at " << x << ", " << y;
      return Vec3(Vec3::Zero());
    };
    const Vec3 axis = alongY ? (at(2, 4) - at(2, 3)).normalized() : (at(1, 2) - at(0, 2)).normalized();
    return std::atan2(minus.cross(plus).dot(axis), minus.dot(plus)) * 180 / std::numbers::pi;
  }

  Workbench wb;
  SketchView view = testing::pixelView();
  bool built = true;
};

// A single soft fold across the square is the ideal fold, and turns the way the measure says.
TEST(SoftFoldCrossing, TheTurningMeasureReadsASingleFoldsSign) {
  for (double degrees : {70.0, -70.0}) {
    ConsoleCapture quiet;
    CrossingFolds design(degrees, 0, 0.3, 0.25);
    ASSERT_TRUE(design.built);
    ASSERT_TRUE(deformEveryPatch(design.scene(), design.wb.sheetParams));
    EXPECT_NEAR(design.turningDegrees(true), degrees, 0.5);
  }
}

// Fold 0 swept 80° to 100° in 1° steps through a drag, fold 1 at 60°: no step moves the sheet by
// more than 2 % of its side beyond a rigid motion, neither fold turns the wrong way, and each drag
// position is the fresh fold at that angle.
TEST(SoftFoldCrossing, ASweepFollowsSmoothlyOnOneBranch) {
  ConsoleCapture quiet;
  constexpr double kReso = 0.2;
  CrossingFolds design(80, 60, 0.3, kReso);
  ASSERT_TRUE(design.built);
  FoldSliderDrag drag(FoldSlider::Angle, design.wb.sheetParams, design.scene(), design.view);
  ASSERT_TRUE(drag.release(80));
  std::vector<Vec3> last = design.points();
  double worstStep = 0;
  for (int degrees = 81; degrees <= 100; ++degrees) {
    SCOPED_TRACE(degrees);
    ASSERT_TRUE(drag.move(degrees));
    const std::vector<Vec3> now = design.points();
    worstStep = std::max(worstStep, rigidFitDistance(last, now));
    last = now;
    EXPECT_GT(design.turningDegrees(true), 0);
    EXPECT_GT(design.turningDegrees(false), 0);
    if (degrees % 5 == 0) {
      CrossingFolds fresh(degrees, 60, 0.3, kReso);
      ASSERT_TRUE(deformEveryPatch(fresh.scene(), fresh.wb.sheetParams));
      EXPECT_LT(largestDistance(now, fresh.points()), 1e-3 * kCrossingSide);
    }
  }
  EXPECT_LT(worstStep, 0.02 * kCrossingSide);
  ASSERT_TRUE(drag.release(100));
}

// Folding again changes nothing, even with the seed on the crossing, where its position is the mean
// of the crossing's pieces.
TEST(SoftFoldCrossing, FoldingAgainMovesNothing) {
  for (double width : {0.3, 0.0}) {
    SCOPED_TRACE(width);
    ConsoleCapture quiet;
    CrossingFolds design(90, 60, width, 0.25);
    ASSERT_TRUE(design.built);
    ASSERT_TRUE(deformEveryPatch(design.scene(), design.wb.sheetParams));
    const CSheetMesh& mesh = design.mesh();
    const SheetPatch& patch = *design.scene().sheetPatches[0];
    ASSERT_EQ(mesh.vertexFoldId(mesh.vertex_handle(patch.seedVertex)), -2) << "the seed is not on the crossing";
    const std::vector<Vec3> first = design.points();
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(deformEveryPatch(design.scene(), design.wb.sheetParams));
    EXPECT_LT(largestDistance(design.points(), first), 1e-9);
  }
}

}  // namespace
}  // namespace corvane
