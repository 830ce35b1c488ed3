// What a designer does with the pointer is one undo step each: a stroke, a sketch edit, a sew; a
// turn of the camera is none.

#include "history/design_edits.h"
#include "mesh/sheet_mesh.h"
#include "mode_fixture.h"

namespace corvane::testing {
namespace {

using DesignEdits = ModeFixture;

TEST_F(DesignEdits, EachStrokeIsOneStepThatUndoAndRedoWalk) {
  // A quarter turn makes the fold lift the sheet out of its plane, which the height check at the
  // end relies on.
  wb.sheetParams.currentFoldAngle = std::numbers::pi / 2;
  sketchCirclePatch();
  EXPECT_EQ(wb.history.undoName(), "draw outline");
  // Taken between the two strokes, so it is the state the first undo must return to; the second
  // undo then goes from one patch to none.
  const DesignSnapshot patchOnly = captureDesign(scene(), wb.sheetParams);
  drawFoldLine(Vec2(130, 400), Vec2(470, 400));
  ASSERT_EQ(scene().folds[0].size(), 1u);
  EXPECT_EQ(wb.history.undoName(), "add fold");
  EXPECT_EQ(wb.history.undoCount(), 2u);
  const DesignSnapshot folded = captureDesign(scene(), wb.sheetParams);

  ASSERT_TRUE(undoDesignEdit(wb));
  EXPECT_TRUE(scene().folds[0].empty());
  EXPECT_TRUE(sameDesign(captureDesign(scene(), wb.sheetParams), patchOnly));
  ASSERT_TRUE(undoDesignEdit(wb));
  EXPECT_EQ(scene().patchCount(), 0);
  EXPECT_EQ(scene().selectedPatch, -1);
  ASSERT_TRUE(redoDesignEdit(wb));
  ASSERT_TRUE(redoDesignEdit(wb));
  EXPECT_TRUE(sameDesign(captureDesign(scene(), wb.sheetParams), folded));
  // The fold is folded again, not only listed.
  double height = 0;
  // The mesh is looked up afresh because the undos removed its patch. A flat sheet has z = 0
  // throughout, so a largest |z| above 0.1 shows that redo deformed it.
  for (OpenMesh::VertexHandle v : scene().meshes[0]->vertices())
    height = std::max(height, std::abs(scene().meshes[0]->point(v)[2]));
  EXPECT_GT(height, 0.1);
}

TEST_F(DesignEdits, TurningTheCameraOrClickingBesideThePatchRecordsNothing) {
  sketchCirclePatch();
  const size_t steps = wb.history.undoCount();
  // x = 900 lies in the 3-D half, so the left drag and the wheel act on the scene camera and not
  // on the pattern.
  mouse(EventKind::LButtonDown, kLeftButtonFlag, Vec2(900, 300));
  for (int k = 1; k <= 10; ++k) mouse(EventKind::MouseMove, kLeftButtonFlag, Vec2(900 + 10 * k, 300));
  mouse(EventKind::LButtonUp, 0, Vec2(1000, 300));
  send(wheelEvent(0, 120, 900, 300));
  // This press lands beside the circle and changes nothing; after its release no edit may be left
  // open, or editing() would stay true.
  mouse(EventKind::LButtonDown, kLeftButtonFlag, Vec2(50, 50));
  mouse(EventKind::LButtonUp, 0, Vec2(50, 50));
  EXPECT_EQ(wb.history.undoCount(), steps);
  EXPECT_FALSE(wb.history.editing());
}

// A release the view never saw (the pointer left the window) does not join the next stroke to the
// one before.
TEST_F(DesignEdits, APressWithoutAReleaseBeforeItStillStartsItsOwnStep) {
  sketchCirclePatch();
  keyDown(kKeyShift);
  mouse(EventKind::LButtonDown, kLeftButtonFlag, Vec2(130, 400));
  mouse(EventKind::MouseMove, kLeftButtonFlag, Vec2(300, 400));
  keyUp(kKeyShift);
  // Counted after the broken-off stroke, whose button is still down, so the test does not depend
  // on whether that stroke left a fold.
  const size_t foldsBefore = scene().folds[0].size();
  drawFoldLine(Vec2(300, 250), Vec2(300, 550));
  ASSERT_EQ(scene().folds[0].size(), foldsBefore + 1);
  EXPECT_FALSE(wb.history.editing());
  EXPECT_EQ(wb.history.undoName(), "add fold");
  ASSERT_TRUE(undoDesignEdit(wb));
  EXPECT_EQ(scene().folds[0].size(), foldsBefore);
}

TEST_F(DesignEdits, DraggingAnOutlineCornerIsOneStepThatUndoPutsBack) {
  sketchCirclePatch();
  const DesignSnapshot before = captureDesign(scene(), wb.sheetParams);
  const size_t steps = wb.history.undoCount();
  keyDown('P');
  mouse(EventKind::MouseMove, 0, Vec2(10, 10));
  ASSERT_EQ(state(), modes.editSketch.get());
  // The corner is projected to pixels so that the press lands on it wherever the pattern camera
  // puts it.
  const Vec2 corner = view.patternPixel(scene().outlines[0][0][0]);
  mouse(EventKind::LButtonDown, kLeftButtonFlag, corner);
  // Ten moves of (6, 4) pixels end at (60, 40), where the button is released; together they must
  // add one step, not ten.
  for (int k = 1; k <= 10; ++k) mouse(EventKind::MouseMove, kLeftButtonFlag, corner + Vec2(6 * k, 4 * k));
  mouse(EventKind::LButtonUp, 0, corner + Vec2(60, 40));
  ASSERT_NE(scene().outlines[0][0], before.patches[0].outline[0]);
  EXPECT_EQ(wb.history.undoCount(), steps + 1);
  EXPECT_EQ(wb.history.undoName(), "edit outline");
  ASSERT_TRUE(undoDesignEdit(wb));
  EXPECT_EQ(scene().outlines[0], before.patches[0].outline);
}

}  // namespace
}  // namespace corvane::testing
