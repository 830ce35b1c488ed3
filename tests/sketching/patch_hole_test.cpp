#include "sketching/patch_hole.h"

#include <gtest/gtest.h>

#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::uvArea;

const SketchView kHoleView;  // holes are given in design units

//  (0,4) +-----------------+ (4,4)
//        |  +-----------+  |      the hole of each case is tried on a patch that already has
//        |  |  +-----+  |  |      the hole 1..2 x 1..2
//        |  |  +-----+  |  |
//        |  +-----------+  |
//  (0,0) +-----------------+ (4,0)
// A refused hole leaves the patch as it was: its loops, its mesh and its area.
TEST(PatchHole, ARefusedHoleChangesNothing) {
  struct Case {
    const char* name;
    Polyline hole;
    std::string message;
  };
  const Case cases[] = {
      {"one point three times", {Vec2(3, 3), Vec2(3, 3), Vec2(3, 3)}, "Error! the hole is actually a cut"},
      {"points on a line", {Vec2(2.5, 3), Vec2(3, 3), Vec2(3.5, 3)}, "Error! the hole is actually a cut"},
      {"around the other hole",
       {Vec2(0.5, 0.5), Vec2(3.5, 0.5), Vec2(3.5, 3.5), Vec2(0.5, 3.5)},
       "hole 1 lies inside hole 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workbench wb;
    testing::addRectanglePatch(wb, 0, 0, 4, 4);
    Scene& scene = *wb.scene;
    ASSERT_TRUE(addHoleToSelectedPatch({Vec2(1, 1), Vec2(2, 1), Vec2(2, 2), Vec2(1, 2)}, scene, wb.sheetParams,
                                       kHoleView));
    const std::vector<Polyline> loops = scene.outlines[0];
    const CSheetMesh* mesh = scene.meshes[0].get();
    const double area = uvArea(*mesh);
    EXPECT_NEAR(area, 16 - 1, 1e-9);
    testing::ConsoleCapture capture;
    EXPECT_FALSE(addHoleToSelectedPatch(c.hole, scene, wb.sheetParams, kHoleView));
    EXPECT_NE(capture.err().find(c.message), std::string::npos) << capture.err();
    EXPECT_EQ(scene.outlines[0], loops);
    EXPECT_EQ(scene.meshes[0].get(), mesh);
    EXPECT_EQ(uvArea(*scene.meshes[0]), area);
  }
}

// A hole is kept with its closing point: every corner stays, however short its closing side.
TEST(PatchHole, AHoleKeepsEveryCorner) {
  Workbench wb;
  testing::addRectanglePatch(wb, 0, 0, 4, 4);
  const Polyline hole = {Vec2(1, 1), Vec2(1.1, 1), Vec2(1.1, 1.1)};
  ASSERT_TRUE(addHoleToSelectedPatch(hole, *wb.scene, wb.sheetParams, kHoleView));
  const Polyline& kept = wb.scene->outlines[0][1];
  EXPECT_EQ(kept.front(), kept.back());
  for (const Vec2& corner : hole) EXPECT_NE(std::find(kept.begin(), kept.end(), corner), kept.end());
  EXPECT_NEAR(uvArea(*wb.scene->meshes[0]), 16 - 0.005, 1e-9);
}

}  // namespace
}  // namespace corvane
