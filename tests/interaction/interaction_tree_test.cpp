// The program's tree: which mode the keys and flags switch to, and what the modes tell the user.

#include "mode_fixture.h"

namespace corvane::testing {
namespace {

using Tree = ModeFixture;

TEST_F(Tree, KeysAndFlagsSwitchModesThroughIdleOnly) {
  EXPECT_EQ(state(), modes.idle.get());
  keyDown(kKeyCtrl);
  EXPECT_EQ(state(), modes.sketch.get());
  EXPECT_NE(view.modeHint().find("Outline"), std::string::npos);
  keyDown(kKeyCtrl, kKeyRepeatFlag);  // auto-repeat keeps the mode
  keyDown(kKeyShift);                 // no way from one mode to another
  EXPECT_EQ(state(), modes.sketch.get());
  keyUp(kKeyCtrl);
  EXPECT_EQ(state(), modes.idle.get());
  EXPECT_NE(view.modeHint().find("Ctrl: draw an outline"), std::string::npos);

  keyDown(kKeyShift);
  EXPECT_EQ(state(), modes.foldLine.get());
  EXPECT_FALSE(view.pointerVisible());
  keyUp(kKeyShift);
  EXPECT_EQ(state(), modes.idle.get());
  EXPECT_TRUE(view.pointerVisible());

  // Flags take effect at the next event; with both set sewing wins, editing follows once it ends.
  capture.clear();
  wb.sewModeOn = 1;
  wb.editModel = 1;
  EXPECT_EQ(state(), modes.idle.get());
  mouse(EventKind::MouseMove, 0, Vec2(100, 100));
  EXPECT_EQ(state(), modes.sew.get());
  wb.sewModeOn = 0;
  mouse(EventKind::MouseMove, 0, Vec2(101, 100));
  EXPECT_EQ(state(), modes.idle.get());
  mouse(EventKind::MouseMove, 0, Vec2(102, 100));
  EXPECT_EQ(state(), modes.editSketch.get());
  EXPECT_EQ(capture.out(), "entering [Sew] mode\nleaving [Sew] mode\nentering [EditSketch] mode\n");
  // P is the camera handler's key: it reaches it from edit mode and switches edit mode off.
  keyDown('P');
  EXPECT_EQ(wb.editModel, 0);
  mouse(EventKind::MouseMove, 0, Vec2(103, 100));
  EXPECT_EQ(state(), modes.idle.get());
}

TEST_F(Tree, WithoutAViewEveryModeLeavesEventsAlone) {
  wb.designView = nullptr;
  keyDown(kKeyShift);
  EXPECT_EQ(state(), modes.foldLine.get());
  EXPECT_FALSE(mouse(EventKind::LButtonDown, kLeftButtonFlag, Vec2(100, 100)));
  EXPECT_FALSE(mouse(EventKind::MouseMove, kLeftButtonFlag, Vec2(200, 100)));
  EXPECT_FALSE(mouse(EventKind::LButtonUp, 0, Vec2(200, 100)));
  keyUp(kKeyShift);
  EXPECT_FALSE(keyDown('W'));
  EXPECT_EQ(view.redrawRequests(), 0);
}

}  // namespace
}  // namespace corvane::testing
