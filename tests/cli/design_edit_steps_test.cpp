// The edits that the pointer makes in the window's modes, as design steps of a script: dragging the
// sketch, picking and brushing fold parameters, moving a thick-fold layer, seeding streamlines.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/streamlines.h"
#include "cli/design_steps.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/scene.h"
#include "model/workbench.h"
#include "support/test_support.h"
#include "thickfold/thick_fold.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

// Runs design steps in process on a Workbench, without starting the program. The text of a step
// goes through parseDesignStep into a CliDesignStep and then to runDesignStep, and the tests read
// the result straight from the scene, its meshes and the captured console. Steps build on what
// earlier ones left: a patch must be drawn before it can be edited, and pick-fold leaves the
// current fold parameters for brush-folds to apply. A malformed value already fails in the parser,
// while a well-formed step that finds nothing to act on fails when it runs.
struct Steps {
  Workbench workbench;
  // Gathers the output of successive steps, so tests clear it before looking for a new message
  // that older text might hide.
  ConsoleCapture console;

  // The reaches quoted in the failure messages below, 0.25 and 0.125, are this value and its half;
  // check those texts when changing it.
  Steps() { workbench.sheetParams.meshReso = 0.25; }

  // Parses and runs one step; false when it failed (a parse error fails the test).
  bool run(const std::string& name, const std::string& value) {
    CliDesignStep step;
    std::string why;
    // An ASSERT cannot be used here, as it returns nothing and this method returns a bool.
    EXPECT_TRUE(parseDesignStep(name, value, step, why)) << name << "=" << value << ": " << why;
    return runDesignStep(workbench, step);
  }

  Scene& scene() { return *workbench.scene; }
  // Needs a patch to exist. The reference follows the scene, so a test that compares with an
  // earlier outline takes a copy first.
  const Polyline& outline() { return scene().outlines[0][0]; }
  const FoldStroke& fold(int id) { return scene().folds[0][id]; }
};

// The distance `within` itself still counts as near, and an empty line has no near point. The
// default only absorbs rounding; a check that a point is gone passes a wider distance.
bool hasPointNear(const Polyline& points, const Vec2& q, double within = 1e-9) {
  for (const Vec2& p : points)
    if ((p - q).norm() <= within) return true;
  return false;
}

// Half the cross product of two edges, without its sign, so the winding does not matter: legs of
// 0.25 at a right angle give 0.0625 / 2 = 0.03125, far above the 1e-6 that the tests ask for. A
// mesh without faces gives infinity.
double smallestFaceArea(const CSheetMesh& mesh) {
  double smallest = INFINITY;
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    auto v = mesh.cfv_begin(f);
    // Separate declarators are evaluated from left to right, so the three reads of the circulator
    // give three successive corners.
    const Vec2 a = mesh.uv(*v++), b = mesh.uv(*v++), c = mesh.uv(*v);
    const Vec2 ab = b - a, ac = c - a;
    smallest = std::min(smallest, std::abs(ab.x() * ac.y() - ab.y() * ac.x()) / 2);
  }
  return smallest;
}

//   (0,3) +-----|-----+ (4,3)      a 4 x 3 panel with a fold at x = 2; the corner (4,3) is dragged
//         |     |     |            out to (4.5,3.5), then the whole fold over to x = 2.5
//   (0,0) +-----|-----+ (4,0)
TEST(DesignEditSteps, EditSketchDragsACornerAndAFoldAndRebuildsThePatch) {
  Steps s;
  ASSERT_TRUE(s.run("patch", "0,0 4,0 4,3 0,3"));
  ASSERT_TRUE(s.run("fold", "90 0.1 2,0 2,3"));

  ASSERT_TRUE(s.run("edit-sketch", "4,3:4.5,3.5")) << s.console.err();
  EXPECT_TRUE(hasPointNear(s.outline(), Vec2(4.5, 3.5)));
  EXPECT_FALSE(hasPointNear(s.outline(), Vec2(4, 3), 1e-3));
  EXPECT_GT(smallestFaceArea(*s.scene().meshes[0]), 1e-6);

  // Between two stroke points the pick takes the whole stroke.
  ASSERT_TRUE(s.run("edit-sketch", "2,1.6:2.5,1.6")) << s.console.err();
  ASSERT_EQ(s.scene().folds[0].size(), 1u);
  // The drag goes from x = 2 to 2.5, so each point, not just those near the pick, must have moved
  // by 0.5.
  for (const Vec2& p : s.fold(0).points) EXPECT_NEAR(p.x(), 2.5, 1e-9);
  EXPECT_GT(smallestFaceArea(*s.scene().meshes[0]), 1e-6);
  EXPECT_EQ(s.scene().editKind, -1) << "the edit ends with its commit";
}

// A sewn patch without seams (a project read back keeps its arcs, not its seams) stays sewn.
TEST(DesignEditSteps, EditSketchKeepsTheSewingArcs) {
  Steps s;
  ASSERT_TRUE(s.run("patch", "0,0 4,0 4,3 0,3"));
  ASSERT_TRUE(s.run("sew", "@0,1.5 @4,1.5"));
  const std::vector<Polyline> arcs = s.scene().sewingArcs[0];
  ASSERT_EQ(arcs.size(), 1u);
  // Lifts the middle of the top edge by 0.4, away from the arc's ends on the left and right edges,
  // so the arcs must stay exactly equal.
  ASSERT_TRUE(s.run("edit-sketch", "2,3:2,3.4")) << s.console.err();
  EXPECT_EQ(s.scene().sewingArcs[0], arcs);
}

TEST(DesignEditSteps, EditSketchFailsWithTheReasonAndLeavesThePatch) {
  Steps s;
  EXPECT_FALSE(s.run("edit-sketch", "0,0:1,1"));
  EXPECT_NE(s.console.err().find("no patch selected"), std::string::npos) << s.console.err();

  ASSERT_TRUE(s.run("patch", "0,0 4,0 4,3 0,3"));
  ASSERT_TRUE(s.run("hole", "1,1 3,1 3,2 1,2"));
  const Polyline before = s.outline();
  s.console.clear();
  // The point lies in the sheet, 0.5 from both the top edge at y = 3 and the hole's edge at y = 2,
  // so neither is within reach.
  EXPECT_FALSE(s.run("edit-sketch", "2,2.5:2,2.6"));
  EXPECT_NE(s.console.err().find("no outline or fold point of patch 0 within 0.125 of (2, 2.5)"), std::string::npos)
      << s.console.err();

  // The bottom edge pushed up into the hole: refused, and the patch keeps its outline.
  s.console.clear();
  EXPECT_FALSE(s.run("edit-sketch", "2,0:2,1.5"));
  EXPECT_NE(s.console.err().find("refused"), std::string::npos) << s.console.err();
  EXPECT_EQ(s.outline(), before);
}

//   +--|-----|--+     fold 0 at x = 1 (90 degrees, width 0.3), fold 1 at x = 3 (-45, width 0.1)
//   |  |     |  |
//   +--|-----|--+
TEST(DesignEditSteps, APickedFoldsParametersAreBrushedOntoAnother) {
  Steps s;
  ASSERT_TRUE(s.run("patch", "0,0 4,0 4,3 0,3"));
  ASSERT_TRUE(s.run("fold", "90 0.3 1,0 1,3"));
  ASSERT_TRUE(s.run("fold", "-45 0.1 3,0 3,3"));

  // 0.05 beside fold 0 and 1.95 from fold 1.
  ASSERT_TRUE(s.run("pick-fold", "1.05,1.5")) << s.console.err();
  // Angles are given and printed in degrees but held in radians, hence the tolerance; the width is
  // taken over unchanged.
  EXPECT_NEAR(s.workbench.sheetParams.currentFoldAngle, std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(s.workbench.sheetParams.currentFoldWidth, 0.3);
  EXPECT_NE(s.console.out().find("picked fold 0: angle 90 degrees, width 0.3"), std::string::npos);

  ASSERT_TRUE(s.run("brush-folds", "3,2 3,0.5")) << "two points on one fold: " << s.console.err();
  // Two points on the same fold must list it once.
  EXPECT_EQ(s.scene().selectedFolds, std::vector<int>{1});
  EXPECT_NEAR(s.fold(1).angle, std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(s.fold(1).width, 0.3);
  EXPECT_NEAR(s.fold(0).angle, std::numbers::pi / 2, 1e-12) << "the picked fold keeps its own";

  s.console.clear();
  // Halfway between the folds, 1 from either, so beyond the reach of 0.25.
  EXPECT_FALSE(s.run("pick-fold", "2,1.5"));
  EXPECT_NE(s.console.err().find("no fold of patch 0 within 0.25 of (2, 1.5)"), std::string::npos)
      << s.console.err();
  EXPECT_FALSE(s.run("brush-folds", "3,2 2,1.5")) << "one point without a fold fails the brush";
}

TEST(DesignEditSteps, MoveLayerMovesOneLayerOfAValidStack) {
  Steps s;
  EXPECT_FALSE(s.run("move-layer", "0,UP"));
  EXPECT_NE(s.console.err().find("there is no thick fold yet"), std::string::npos) << s.console.err();

  s.workbench.sheetParams.nSeg = 6;
  // Refers to the workbench's own thick fold, so the moves made by the steps show up through it.
  ThickFold& thickFold = s.workbench.ensureThickFold();
  ASSERT_TRUE(thickFold.randomize(6));
  // The order carries over from move to move, so later ones start from the stack that earlier ones
  // left.
  for (const bool up : {true, false}) {
    for (int level = 0; level < 6; ++level) {
      SCOPED_TRACE(std::to_string(level) + (up ? " up" : " down"));
      const std::vector<int> before = thickFold.order;
      s.console.clear();
      // Whether a layer can move depends on the random order, so the expected outcome is worked
      // out on a copy, before the step changes the original.
      ThickFold expected = thickFold;
      const bool moves = expected.selectLevel(level) && expected.moveSelection(up);
      EXPECT_EQ(s.run("move-layer", std::to_string(level) + (up ? ",UP" : ",down")), moves) << s.console.err();
      EXPECT_EQ(thickFold.order, expected.order) << "the step is the key press on a selected layer";
      EXPECT_TRUE(isValidStackOrder(thickFold.order));
      if (!moves) EXPECT_EQ(thickFold.order, before);
    }
  }
  s.console.clear();
  // One past the last of the six layers, 0 to 5.
  EXPECT_FALSE(s.run("move-layer", "6,UP"));
  EXPECT_NE(s.console.err().find("there is no layer 6: the thick fold has layers 0 to 5"), std::string::npos)
      << s.console.err();
}

TEST(DesignEditSteps, SeededVerticesStartTheStreamlines) {
  Steps s;
  ASSERT_TRUE(s.run("patch", "0,0 4,0 4,3 0,3"));
  ASSERT_TRUE(s.run("fold", "90 0.3 2,0 2,3"));
  ASSERT_TRUE(s.run("seed-streamline", "1,1 3.1,2")) << s.console.err();
  SheetPatch& patch = *s.scene().sheetPatches[0];
  ASSERT_EQ(patch.pickedSeeds.size(), 2u);
  const CSheetMesh& mesh = *s.scene().meshes[0];
  // Seeds are mesh vertices, which need not lie exactly on the given points, only within reach of
  // them.
  EXPECT_LE((mesh.uv(OpenMesh::VertexHandle(patch.pickedSeeds[0])) - Vec2(1, 1)).norm(), 0.25);
  EXPECT_LE((mesh.uv(OpenMesh::VertexHandle(patch.pickedSeeds[1])) - Vec2(3.1, 2)).norm(), 0.25);

  RenderOptions options = s.workbench.renderOptions;
  // With no share of automatic seeds, the count below comes from the picked ones alone: 2 seeds x
  // 2 directions = 4 lines.
  options.seedRatio = 0;
  const std::vector<int> seeds = patch.pickedSeeds;
  generateStreamlines(patch, options);
  ASSERT_EQ(patch.streamlines.size(), 4u) << "forward and backward from each seed";
  EXPECT_EQ(patch.streamlines[0].points.front(), mesh.uv(OpenMesh::VertexHandle(seeds[0])));

  s.console.clear();
  EXPECT_FALSE(s.run("seed-streamline", "9,9"));
  EXPECT_NE(s.console.err().find("no vertex of patch 0 within 0.25 of (9, 9)"), std::string::npos)
      << s.console.err();
}

TEST(DesignEditSteps, MalformedValuesAreRefusedWithTheReason) {
  const struct {
    const char* name;
    const char* value;
    const char* why;
  } cases[] = {
      {"edit-sketch", "1,2", "--edit-sketch needs a point and where it goes: X,Y:X2,Y2"},
      {"edit-sketch", "1,2 3,4", "--edit-sketch needs a point and where it goes: X,Y:X2,Y2"},
      {"edit-sketch", "1,2:x,4", "\"x,4\" is not a point X,Y"},
      {"pick-fold", "1,2 3,4", "--pick-fold needs one point X,Y"},
      {"brush-folds", "", "--brush-folds needs points X,Y [X,Y ...]"},
      {"seed-streamline", "1e16,0", "\"1e16,0\": "},
      {"move-layer", "1,SIDEWAYS", "--move-layer needs a layer and a direction: K,UP or K,DOWN"},
      {"move-layer", "UP", "--move-layer needs a layer and a direction: K,UP or K,DOWN"},
      {"move-layer", "1.5,UP", "--move-layer needs a layer and a direction: K,UP or K,DOWN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // Fresh for each case, so that a reason left by an earlier one cannot match.
    CliDesignStep step;
    std::string why;
    EXPECT_FALSE(parseDesignStep(c.name, c.value, step, why));
    // Searching backwards from position 0 matches only at the start, so `c.why` may be just the
    // opening of the reason, as for "1e16,0".
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

}  // namespace
}  // namespace corvane
