// Drawing, selecting and changing folds with Shift held.

#include "mesh/sheet_mesh.h"
#include "mode_fixture.h"

namespace corvane::testing {
namespace {

class FoldLineMode : public ModeFixture {
 protected:
  void SetUp() override {
    sketchCirclePatch();
    ASSERT_EQ(scene().patchCount(), 1);
  }
  double largestHeight() const {
    double h = 0;
    for (OpenMesh::VertexHandle v : wb.scene->meshes[0]->vertices())
      h = std::max(h, std::abs(wb.scene->meshes[0]->point(v)[2]));
    return h;
  }
  // Right drag over the middle of the patch, where the test folds cross.
  void selectMiddle() {
    keyDown(kKeyShift);
    mouse(EventKind::RButtonDown, kRightButtonFlag, Vec2(270, 370));
    mouse(EventKind::MouseMove, kRightButtonFlag, Vec2(330, 430));
    mouse(EventKind::RButtonUp, 0, Vec2(330, 430));
    keyUp(kKeyShift);
  }
};

TEST_F(FoldLineMode, AShiftDragAcrossThePatchAddsAFoldWithTheCurrentAngleAndFoldsTheSheet) {
  wb.sheetParams.currentFoldAngle = std::numbers::pi / 2;
  wb.sheetParams.currentFoldWidth = 0.3;
  EXPECT_LT(largestHeight(), 1e-12);
  drawFoldLine(Vec2(130, 400), Vec2(470, 400));
  ASSERT_EQ(scene().folds[0].size(), 1u);
  EXPECT_DOUBLE_EQ(scene().folds[0][0].angle, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(scene().folds[0][0].width, 0.3);
  EXPECT_EQ(scene().selectedFolds, std::vector<int>{0});
  EXPECT_GT(largestHeight(), 0.1);
  EXPECT_EQ(sliders.calls, std::vector<bool>{true});
  EXPECT_FALSE(view.overlays().currentStroke);
}

TEST_F(FoldLineMode, ASinglePointStrokeAddsNothing) {
  keyDown(kKeyShift);
  mouse(EventKind::LButtonDown, kLeftButtonFlag, Vec2(300, 400));
  mouse(EventKind::LButtonUp, 0, Vec2(300, 400));
  keyUp(kKeyShift);
  EXPECT_TRUE(scene().folds[0].empty());
  EXPECT_TRUE(sliders.calls.empty());
}

// The arrow keys stop exactly at the ends of their ranges, the cursor follows them, and the keys
// still reach the camera handler, which redraws.
TEST_F(FoldLineMode, ArrowKeysStepTheCurrentAngleAndWidthUpToTheirLimits) {
  SheetParams& p = wb.sheetParams;
  p.currentFoldAngle = 0;
  p.currentFoldWidth = 0.5;
  keyDown(kKeyShift);
  const int redraws = view.redrawRequests();
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(keyDown(kKeyUp));
  EXPECT_EQ(p.currentFoldAngle, std::numbers::pi);
  EXPECT_EQ(view.overlays().cursorAngle, std::numbers::pi);
  for (int i = 0; i < 40; ++i) keyDown(kKeyDown);
  EXPECT_EQ(p.currentFoldAngle, -std::numbers::pi);
  for (int i = 0; i < 30; ++i) keyDown(kKeyRight);
  EXPECT_EQ(p.currentFoldWidth, 1.0);
  for (int i = 0; i < 30; ++i) keyDown(kKeyLeft);
  EXPECT_EQ(p.currentFoldWidth, 0.0);
  EXPECT_GE(view.redrawRequests() - redraws, 2 * (25 + 40 + 30 + 30));
  keyUp(kKeyShift);
}

TEST_F(FoldLineMode, TheFoldCursorStandsInForThePointerWhileShiftIsHeld) {
  wb.sheetParams.currentFoldWidth = 0.4;
  view.setPointerPosition(250, 300);
  keyDown(kKeyShift);
  const ViewOverlays& o = view.overlays();
  EXPECT_FALSE(view.pointerVisible());
  EXPECT_TRUE(o.hasFoldCursor);
  EXPECT_EQ(o.cursorCentre, Eigen::Vector2f(250, 300));
  EXPECT_NEAR(o.cursorRadius, view.ProjectedLength(0.4), 1e-4);
  mouse(EventKind::MouseMove, 0, Vec2(260, 310));
  EXPECT_EQ(o.cursorCentre, Eigen::Vector2f(260, 310));
  keyUp(kKeyShift);
  EXPECT_TRUE(view.pointerVisible());
  EXPECT_FALSE(o.hasFoldCursor);
  EXPECT_EQ(o.snapHalfSize, 0);
}

// A right drag selects the folds in its rectangle; pickParam then takes their angle and width as
// the current ones, paramBrush gives them the current ones.
TEST_F(FoldLineMode, RectangleSelectionPicksUpOrBrushesFoldParameters) {
  SheetParams& p = wb.sheetParams;
  p.currentFoldAngle = std::numbers::pi / 2;
  p.currentFoldWidth = 0.3;
  drawFoldLine(Vec2(130, 400), Vec2(470, 400));
  scene().selectedFolds.clear();

  p.currentFoldAngle = 0;
  p.currentFoldWidth = 0.5;
  p.pickParam = 1;
  selectMiddle();
  EXPECT_EQ(scene().selectedFolds, std::vector<int>{0});
  EXPECT_DOUBLE_EQ(p.currentFoldAngle, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(p.currentFoldWidth, 0.3);
  EXPECT_FALSE(view.overlays().hasSelectionRect);

  p.pickParam = 0;
  p.paramBrush = 1;
  p.currentFoldAngle = -std::numbers::pi / 4;
  p.currentFoldWidth = 0.2;
  selectMiddle();
  EXPECT_NEAR(scene().folds[0][0].angle, -std::numbers::pi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(scene().folds[0][0].width, 0.2);
}

// Delete reaches the camera handler from idle and removes the selected folds.
TEST_F(FoldLineMode, DeleteRemovesTheSelectedFolds) {
  wb.sheetParams.currentFoldAngle = 1;
  wb.sheetParams.currentFoldWidth = 0.3;
  drawFoldLine(Vec2(130, 400), Vec2(470, 400));
  ASSERT_EQ(scene().folds[0].size(), 1u);
  EXPECT_TRUE(keyDown(kKeyDelete));
  EXPECT_TRUE(scene().folds[0].empty());
  EXPECT_LT(largestHeight(), 1e-9);
}

}  // namespace
}  // namespace corvane::testing
