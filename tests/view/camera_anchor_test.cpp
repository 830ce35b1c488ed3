// Pans and wheel zooms that hold the point under the pointer, and the framing that starts the
// 3-D half at a three-quarter view: plain camera maths, checked by projecting model points.

#include <gtest/gtest.h>

#include <cmath>

#include "model/workbench.h"
#include "sketching/sketch_fixtures.h"
#include "view/camera_framing.h"
#include "view/camera_matrices.h"
#include "view/camera_projection.h"
#include "view/headless_view.h"

namespace corvane {
namespace {

constexpr int kViewWidth = 1000, kViewHeight = 600;

// A camera of each half of a kViewWidth x kViewHeight view; the 3-D one turned, scaled and moved off centre.
ViewCamera anchorCamera(int index) {
  ViewCamera c;
  if (index == 0) {
    setupPatternCamera(c);
  } else {
    setupSceneCamera(c, SceneBox());
    turnToThreeQuarterView(c);
    c.rotation = Eigen::Vector4f(0.7f, 0.7f, 0.7f, 1).asDiagonal() * c.rotation;
    c.translation = Eigen::Vector3f(0.8f, -0.4f, 1.5f);
  }
  resizeCamera(c, kViewWidth, kViewHeight);
  return c;
}

// The view pixel (origin top-left) of model point p, and its depth in front of the eye.
Eigen::Vector2d anchorPixel(ViewCamera& c, const Vec3& p, double* depth = nullptr) {
  applyCamera(c, kViewWidth, kViewHeight, SceneBox());
  Vec3 window;
  EXPECT_TRUE(projectPoint(c, p, window));
  if (depth) *depth = -(c.modelviewMatrix * p.homogeneous()).z();
  return {window.x(), c.viewport[3] - window.y()};
}

struct AnchorCase {
  int index;
  Vec3 point;  // model point grabbed
};
const AnchorCase kAnchorCases[] = {
    {0, Vec3(1.5, -2, 0)}, {0, Vec3(-4, 3, 0)}, {1, Vec3(0.5, 1, -1)}, {1, Vec3(-2, 0.3, 2)}};

TEST(PointerAnchor, APanMovesThePointAtItsDepthPixelForPixel) {
  for (const AnchorCase& k : kAnchorCases) {
    SCOPED_TRACE(k.point.transpose());
    ViewCamera c = anchorCamera(k.index);
    double depth = 0;
    const Eigen::Vector2d start = anchorPixel(c, k.point, &depth);
    c.mode = kPanMode;
    c.panDepth = depth;
    const int x = int(std::lround(start.x())), y = int(std::lround(start.y()));
    c.BeginDrag(x, y);
    for (int step = 1; step <= 4; ++step) c.Drag(x + 25 * step, y - 10 * step);
    c.EndDrag();
    const Eigen::Vector2d end = anchorPixel(c, k.point);
    EXPECT_NEAR(end.x() - start.x(), 100, 1e-3);
    EXPECT_NEAR(end.y() - start.y(), -40, 1e-3);
  }
}

TEST(PointerAnchor, AWheelNotchKeepsThePointUnderThePointer) {
  for (const AnchorCase& k : kAnchorCases)
    for (int delta : {-120, 120}) {
      SCOPED_TRACE(::testing::Message() << k.point.transpose() << " delta " << delta);
      ViewCamera c = anchorCamera(k.index);
      const Eigen::Vector2d before = anchorPixel(c, k.point);
      const float scaleBefore = c.rotation.col(0).head<3>().norm();
      c.ZoomAbout((c.modelviewMatrix * k.point.homogeneous()).head<3>(), delta, SceneBox());
      const Eigen::Vector2d after = anchorPixel(c, k.point);
      EXPECT_NEAR((after - before).norm(), 0, 1e-3);
      EXPECT_NEAR(c.rotation.col(0).head<3>().norm() / scaleBefore, delta < 1 ? 0.9 : 1.1, 1e-5);
      EXPECT_TRUE(c.scale.isOnes());
    }
}

// Seen from the start view the pattern's top side faces the viewer, up stays up and x runs right.
TEST(ThreeQuarterView, LooksAtTheTopSideFromAboveAndAside) {
  const Eigen::Matrix3f turn = threeQuarterTurn();
  EXPECT_TRUE(turn.isUnitary(1e-6f));
  const Eigen::Vector3f facing = turn * Eigen::Vector3f::UnitZ();
  EXPECT_GT(facing.z(), 0.7f);
  EXPECT_LT(facing.y(), -0.3f) << "seen from above";
  EXPECT_GT(std::abs(facing.x()), 0.3f) << "and from one side";
  EXPECT_GT((turn * Eigen::Vector3f::UnitY()).y(), 0.8f);
  EXPECT_GT((turn * Eigen::Vector3f::UnitX()).x(), 0.8f);
  HeadlessView view(nullptr, kViewWidth, kViewHeight);
  EXPECT_TRUE((view.camera(1).rotation.topLeftCorner<3, 3>().isApprox(turn)));
  EXPECT_TRUE(view.camera(0).rotation.isIdentity());
}

using testing::RectanglePatchTest;

// F frames the selected fold in both halves and keeps the 3-D turn the user gave.
TEST_F(RectanglePatchTest, FramingTheSelectionCentresTheSelectedFold) {
  ASSERT_TRUE(drawFold(0.5, std::numbers::pi / 2, 0.2));
  ASSERT_TRUE(drawFold(1.5, std::numbers::pi / 2, 0.2));
  scene().selectedFolds = {1};
  HeadlessView view(&wb, kViewWidth, kViewHeight);
  frameDesign(view, wb);
  const Eigen::Matrix3f turn = Eigen::AngleAxisf(0.4f, Eigen::Vector3f(1, 2, 0).normalized()).toRotationMatrix();
  view.camera(1).rotation.topLeftCorner<3, 3>() = 0.5f * turn;
  frameSelection(view, wb);
  const Eigen::Matrix3f kept = view.camera(1).rotation.topLeftCorner<3, 3>();
  EXPECT_TRUE((kept / kept.col(0).norm()).isApprox(turn, 1e-5f));
  // The fold runs from (1, 1.5) to (3, 1.5): its middle comes to the middle of the pattern half
  // and it spans most of the half's width.
  const Vec2 middle = view.patternPixel(Vec2(2, 1.5));
  EXPECT_NEAR(middle.x(), kViewWidth / 4.0, 1);
  EXPECT_NEAR(middle.y(), kViewHeight / 2.0, 1);
  const double span = view.patternPixel(Vec2(3, 1.5)).x() - view.patternPixel(Vec2(1, 1.5)).x();
  EXPECT_GT(span, 0.5 * kViewWidth / 2);
  EXPECT_LT(span, 0.95 * kViewWidth / 2);
}

}  // namespace
}  // namespace corvane
