/*
 * Runs commands by name through the command table, as a menu would, and checks what they leave in
 * the workbench. One test walks a single workbench through a series of switch presses and compares
 * the stored flags with what each command's checked function reports. The other builds a flat
 * sheet, wipes its normals and shows that they are recomputed only when a patch is selected.
 */
#include "commands/status_commands.h"

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "mesh/sheet_mesh.h"
#include "meshing/patch_sheet.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

// A failed ASSERT returns from this helper only; the calling test goes on.
void run(Workbench& wb, const char* name) {
  const Command* command = findCommand(name);
  ASSERT_NE(command, nullptr) << name;
  EXPECT_TRUE(command->run(wb, ""));
}

// The name has to be in the table, since the lookup result is used without a test.
bool checked(const Workbench& wb, const char* name) { return findCommand(name)->checked(wb); }

// The brush and the pick are never on together; the sew mode is a switch of its own.
TEST(StatusCommands, SwitchesTurnEachOtherOffAndShowTheirState) {
  // Each row is a press and the state after it, and the state carries over to the next row. Row 2
  // turns the brush on and the pick off; row 3 presses the brush again and leaves both off.
  const struct {
    const char* command;
    bool brush, pick, sew;
  } steps[] = {
      {"pickParam", false, true, false},     {"paramBrush", true, false, false},
      {"paramBrush", false, false, false},   {"paramBrush", true, false, false},
      {"pickParam", false, true, false},     {"pickParam", false, false, false},
      {"SewModeSwitch", false, false, true}, {"SewModeSwitch", false, false, false},
  };
  Workbench wb;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.command);
    run(wb, step.command);
    EXPECT_EQ(wb.sheetParams.paramBrush, step.brush ? 1 : 0);
    EXPECT_EQ(wb.sheetParams.pickParam, step.pick ? 1 : 0);
    EXPECT_EQ(wb.sewModeOn, step.sew ? 1 : 0);
    EXPECT_EQ(checked(wb, "paramBrush"), step.brush);
    EXPECT_EQ(checked(wb, "pickParam"), step.pick);
    EXPECT_EQ(checked(wb, "SewModeSwitch"), step.sew);
  }
}

//  (0,2) +-------+ (2,2)
//        |       |   one flat patch; its normals are zeroed before the command
//  (0,0) +-------+ (2,0)
TEST(StatusCommands, UpdateNormalRecomputesTheSelectedSheetOnly) {
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.5;
  scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2)}});
  scene.folds.emplace_back();
  scene.sewingArcs.emplace_back();
  ASSERT_GT(buildPatchSheet(scene, 0, wb.sheetParams), 0);
  CSheetMesh& sheet = *scene.meshes[0];
  const auto zeroNormals = [&] {
    for (auto v : sheet.vertices()) sheet.set_normal(v, CSheetMesh::Normal(0, 0, 0));
  };
  ConsoleCapture capture;
  // A zero vector is never a unit normal, so a norm still at 0 proves the sheet was not touched.
  zeroNormals();
  scene.selectedPatch = -1;
  run(wb, "updatenormal");
  for (auto v : sheet.vertices()) EXPECT_EQ(sheet.normal(v).norm(), 0);
  EXPECT_EQ(capture.all(), "");

  scene.selectedPatch = 0;
  run(wb, "updatenormal");
  // The absolute value accepts either facing of the flat sheet.
  for (auto v : sheet.vertices()) EXPECT_NEAR(std::abs(sheet.normal(v)[2]), 1.0, 1e-9);
}

}  // namespace
}  // namespace corvane
