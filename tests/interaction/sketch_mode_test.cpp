// Drawing patch outlines with Ctrl held: freehand loops and click-by-click polygons.

#include <Eigen/Geometry>
#include <algorithm>

#include "mode_fixture.h"

namespace corvane::testing {
namespace {

using SketchMode = ModeFixture;

TEST_F(SketchMode, ACtrlDragThatClosesMakesANewMeshedPatchOfThatShape) {
  const Vec2 centre(300, 400);
  const double radius = 150;
  // Where the circle lies in the design, taken before the new patch frames the pattern half.
  const Vec2 designCentre = view.patternPoint(centre);
  const double designRadius = (view.patternPoint(centre + Vec2(radius, 0)) - designCentre).norm();
  sketchCirclePatch(centre, radius);
  ASSERT_EQ(scene().patchCount(), 1);
  EXPECT_EQ(scene().selectedPatch, 0);
  ASSERT_TRUE(scene().meshes[0]);
  EXPECT_GT(scene().meshes[0]->n_vertices(), 100u);
  EXPECT_EQ(scene().reso, wb.sheetParams.meshReso);
  // The outline lies on the drawn circle, lifted into the pattern plane: two smoothing passes over
  // points 40 pixels apart pull it in by up to about 8 %.
  for (const Vec2& p : scene().outlines[0][0]) {
    EXPECT_GT((p - designCentre).norm(), 0.9 * designRadius);
    EXPECT_LT((p - designCentre).norm(), 1.001 * designRadius);
  }
  EXPECT_FALSE(view.overlays().currentStroke);
  EXPECT_EQ(state(), modes.idle.get());
  // The new patch is framed in the pattern half: it fills most of it, centred.
  Eigen::AlignedBox2d pixels;
  for (const Vec2& p : scene().outlines[0][0]) pixels.extend(view.patternPixel(p));
  const double fill =
      std::max(pixels.sizes().x() / (view.width() / 2.0), pixels.sizes().y() / double(view.height()));
  EXPECT_GT(fill, 0.5);
  EXPECT_LT(fill, 0.9);
  EXPECT_NEAR(pixels.center().x(), view.width() / 4.0, 0.05 * view.width());
}

TEST_F(SketchMode, AnOpenStrokeIsDroppedWithoutAWord) {
  keyDown(kKeyCtrl);
  leftDrag({Vec2(100, 100), Vec2(400, 300), Vec2(200, 500)});
  keyUp(kKeyCtrl);
  EXPECT_EQ(scene().patchCount(), 0);
  EXPECT_EQ(capture.all(), "");
  EXPECT_FALSE(view.overlays().currentStroke);
}

// Coming back to 18 pixels from the start closes the loop when the sample distance is 40 (within
// half of it), not when it is 30.
TEST_F(SketchMode, AFreehandLoopClosesWithinHalfTheSampleDistanceOfItsStart) {
  for (const auto& [samplePixs, closes] : {std::pair{40.0, true}, std::pair{30.0, false}}) {
    SCOPED_TRACE(samplePixs);
    wb.sheetParams.samplePixs = samplePixs;
    keyDown(kKeyCtrl);
    const std::vector<Vec2> square{Vec2(100, 100), Vec2(300, 100), Vec2(300, 300), Vec2(100, 300), Vec2(100, 118)};
    mouse(EventKind::LButtonDown, kLeftButtonFlag, square[0]);
    for (size_t i = 1; i < square.size(); ++i)
      for (int k = 1; k <= 20; ++k)
        mouse(EventKind::MouseMove, kLeftButtonFlag, square[i - 1] + (square[i] - square[i - 1]) * k / 20.0);
    const ScreenStroke& stroke = *view.overlays().currentStroke;
    EXPECT_EQ(stroke.closed, closes);
    if (closes) EXPECT_EQ(stroke.points.back(), stroke.points.front());
    EXPECT_EQ(stroke.colour, Eigen::Vector4f(1, 0, 0, 0.5f));
    mouse(EventKind::LButtonUp, 0, square.back());
    keyUp(kKeyCtrl);
  }
  EXPECT_EQ(scene().patchCount(), 1);
}

// Double-click starts click-by-click drawing, every click fixes a corner, the next double-click
// makes the polygon a patch whose outline has exactly the clicked corners.
TEST_F(SketchMode, DoubleClicksDrawAPolygonClickByClick) {
  const std::vector<Vec2> corners{Vec2(150, 250), Vec2(450, 250), Vec2(450, 550), Vec2(150, 550)};
  // The corners' design points, taken before the new patch frames the pattern half.
  std::vector<Vec2> designCorners;
  for (const Vec2& corner : corners) designCorners.push_back(view.patternPoint(corner));
  keyDown(kKeyCtrl);
  mouse(EventKind::LButtonDown, kLeftButtonFlag, corners[0]);
  mouse(EventKind::LButtonUp, 0, corners[0]);
  mouse(EventKind::LButtonDblClk, kLeftButtonFlag, corners[0]);
  mouse(EventKind::LButtonUp, 0, corners[0]);
  EXPECT_EQ(modes.sketch->polylineMode, 1);
  for (size_t i = 1; i < corners.size(); ++i) {
    mouse(EventKind::MouseMove, 0, (corners[i - 1] + corners[i]) / 2);
    mouse(EventKind::MouseMove, 0, corners[i]);
    mouse(EventKind::LButtonDown, kLeftButtonFlag, corners[i]);
    mouse(EventKind::LButtonUp, 0, corners[i]);
  }
  EXPECT_EQ(view.overlays().currentStroke->points.size(), 4u);
  mouse(EventKind::LButtonDown, kLeftButtonFlag, corners.back());
  mouse(EventKind::LButtonUp, 0, corners.back());
  mouse(EventKind::LButtonDblClk, kLeftButtonFlag, corners.back());
  EXPECT_EQ(modes.sketch->polylineMode, 0);
  keyUp(kKeyCtrl);
  ASSERT_EQ(scene().patchCount(), 1);
  const Polyline& outline = scene().outlines[0][0];
  ASSERT_EQ(outline.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_LT((outline[i] - designCorners[i]).norm(), 1e-6);
  EXPECT_GT(scene().meshes[0]->n_vertices(), 50u);
}

// Releasing Ctrl in the middle of a polygon finishes it as a double-click would.
TEST_F(SketchMode, ReleasingCtrlFinishesAPolygon) {
  keyDown(kKeyCtrl);
  mouse(EventKind::LButtonDblClk, kLeftButtonFlag, Vec2(150, 250));
  for (const Vec2& corner : {Vec2(450, 250), Vec2(300, 550)}) {
    mouse(EventKind::MouseMove, 0, corner);
    mouse(EventKind::LButtonDown, kLeftButtonFlag, corner);
    mouse(EventKind::LButtonUp, 0, corner);
  }
  keyUp(kKeyCtrl);
  EXPECT_EQ(scene().patchCount(), 1);
  EXPECT_EQ(modes.sketch->polylineMode, 0);
  EXPECT_FALSE(view.overlays().currentStroke);
}

}  // namespace
}  // namespace corvane::testing
