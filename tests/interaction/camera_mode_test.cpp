// What the camera handler does with what the modes leave: keys, seeds, and the two cameras.

#include "fold/sheet_patch.h"
#include "mode_fixture.h"

namespace corvane::testing {
namespace {

using CameraMode = ModeFixture;

// W leaves NONE alone, turns SOLID_LINE into FLAT_FILL and anything else into SOLID_LINE.
TEST_F(CameraMode, TheWKeyTogglesBetweenSolidLinesAndFlatFill) {
  constexpr int FLAT_FILL = 0, SMOOTH_FILL = 1, WIRE_FRAME = 2, SOLID_LINE = 3, POINTS = 4, NONE = 5;
  for (const auto& [before, after] : std::vector<std::pair<int, int>>{{NONE, NONE},
                                                                      {SOLID_LINE, FLAT_FILL},
                                                                      {FLAT_FILL, SOLID_LINE},
                                                                      {SMOOTH_FILL, SOLID_LINE},
                                                                      {WIRE_FRAME, SOLID_LINE},
                                                                      {POINTS, SOLID_LINE}}) {
    wb.renderOptions.MeshMode = before;
    EXPECT_TRUE(keyDown('W'));
    EXPECT_EQ(wb.renderOptions.MeshMode, after) << "from " << before;
  }
}

// Shift+F (F alone frames the selection) switches straight fold lines.
TEST_F(CameraMode, ToggleKeysFlipTheirOptionAndSaySo) {
  keyDown('F', kShiftFlag);
  keyDown('M');
  keyDown('Q');
  keyDown('F', kShiftFlag);
  EXPECT_EQ(capture.out(),
            "Press F: current line sketching model = 0\n"
            "Press M: current select model = 1\n"
            "Press Q: current snap model = 1\n"
            "Press F: current line sketching model = 1\n");
  EXPECT_EQ(wb.sheetParams.multiSelect, 1);
  EXPECT_EQ(wb.renderOptions.snapOn, 1);
  EXPECT_FALSE(keyDown('Z'));
}

// With "seed ratio" 0 a left click in the pattern half picks a streamline seed; otherwise it
// prints nothing and changes nothing.
TEST_F(CameraMode, ALeftClickInThePatternPicksASeedOnlyWithSeedRatioZero) {
  sketchCirclePatch();
  ASSERT_EQ(scene().patchCount(), 1);
  const SheetPatch& patch = *scene().sheetPatches[0];
  capture.clear();
  mouse(EventKind::LButtonDown, kLeftButtonFlag, Vec2(300, 400));
  mouse(EventKind::LButtonUp, 0, Vec2(300, 400));
  EXPECT_EQ(capture.all(), "");
  EXPECT_TRUE(patch.pickedSeeds.empty());

  wb.renderOptions.seedRatio = 0;
  mouse(EventKind::LButtonDown, kLeftButtonFlag, Vec2(300, 400));
  mouse(EventKind::LButtonUp, 0, Vec2(300, 400));
  ASSERT_EQ(patch.pickedSeeds.size(), 1u);
  EXPECT_NE(capture.out().find("add vt " + std::to_string(patch.pickedSeeds[0]) + "\n"), std::string::npos);
}

// The left button never moves the pattern camera, whatever the mode; the right button pans it.
TEST_F(CameraMode, ALeftDragNeverMovesThePatternCamera) {
  const Eigen::Matrix4f rotation = view.camera(0).rotation;
  leftDrag({Vec2(100, 100), Vec2(500, 600)});
  keyDown(kKeyShift);
  mouse(EventKind::RButtonDown, kRightButtonFlag, Vec2(100, 100));
  mouse(EventKind::MouseMove, kRightButtonFlag | kLeftButtonFlag, Vec2(200, 200));
  mouse(EventKind::RButtonUp, kLeftButtonFlag, Vec2(200, 200));
  keyUp(kKeyShift);
  EXPECT_EQ(view.camera(0).rotation, rotation);
  EXPECT_TRUE(view.camera(0).translation.isZero());

  mouse(EventKind::RButtonDown, kRightButtonFlag, Vec2(100, 100));
  mouse(EventKind::MouseMove, kRightButtonFlag, Vec2(160, 100));
  mouse(EventKind::RButtonUp, 0, Vec2(160, 100));
  EXPECT_GT(view.camera(0).translation.x(), 0);
  EXPECT_FALSE(view.pointerCaptured());
}

// A pan that starts in the pattern half and wanders into the 3-D half keeps panning the pattern,
// even when the 3-D camera was left turning by an earlier drag.
TEST_F(CameraMode, ADragKeepsToTheCameraItStartedOn) {
  leftDrag({Vec2(800, 400), Vec2(900, 400)});
  const Eigen::Matrix4f turned = view.camera(1).rotation;
  mouse(EventKind::RButtonDown, kRightButtonFlag, Vec2(500, 400));
  mouse(EventKind::MouseMove, kRightButtonFlag, Vec2(700, 400));
  mouse(EventKind::MouseMove, kRightButtonFlag, Vec2(900, 300));
  mouse(EventKind::RButtonUp, 0, Vec2(900, 300));
  EXPECT_EQ(view.camera(1).rotation, turned);
  EXPECT_TRUE(view.camera(1).translation.isZero());
  EXPECT_GT(view.camera(0).translation.x(), 0);
}

}  // namespace
}  // namespace corvane::testing
