// Every kind of design edit can be taken back and forward again on the command line: the design
// saved after "undo" is, file for file, the design saved before the edit, and after "redo" the one
// saved after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Checks the edit history from outside, by running the command line on whole argument lists and
// reading what it prints and saves. The main test walks a table of edits; for each, expectUndoRedo
// strings the design, the edit, undo and redo into a single run, with a save after each stage, and
// compares the four saved projects. The other tests cover the ends of the history, where undo or
// redo has nothing left to take, and the help text. The step strings below are shared, so their
// coordinates must keep fitting each other: the fold and the seam lie on this 4 x 4 square.
const std::string kUndoSquare = "--patch=0,0 4,0 4,4 0,4";
const std::string kUndoFold = "--fold=90 0.3 2,0 2,4";
const std::string kUndoSelectFold = "--select-folds=1.5,-1 2.5,5";
const std::string kUndoSeam = "--seam=@0,1:0,3:1 @4,1:4,3:0";

// Kept an aggregate, so that the table can list its cases in braces; a case that leaves off the
// last value gets true.
struct UndoCase {
  const char* edit;                 // the undo step's name as the console reports it
  std::vector<std::string> design;  // the design before the edit
  std::vector<std::string> steps;   // the edit: one step
  bool showsInProject = true;       // whether the edit changes what a project file holds
};

// Gives a list of one argument, so that it can stand beside c.steps in the braced list below,
// whose parts must share one type.
std::vector<std::string> undoSaveAs(const std::string& folder) { return {"Save Shapes=" + folder + "/p.xml"}; }

void expectUndoRedo(const UndoCase& c) {
  SCOPED_TRACE(c.edit);
  testing::ScratchDir dir;
  // Set ahead of the design, so that it holds from the first patch on. The resetResolution case
  // relies on its own 0.3 being different from this 0.4.
  std::vector<std::string> args = {"--set", "mesh reso=0.4"};
  args.insert(args.end(), c.design.begin(), c.design.end());
  for (const auto& part : {undoSaveAs("before"), c.steps, undoSaveAs("edited"), std::vector<std::string>{"undo"},
                           undoSaveAs("undone"), std::vector<std::string>{"redo"}, undoSaveAs("redone")})
    args.insert(args.end(), part.begin(), part.end());
  const testing::CliRun run = testing::runCli(dir.path(), args);
  // Stops here on a failed run, as the saved files may then be missing. Only this helper returns;
  // the remaining cases still run.
  ASSERT_EQ(run.status, 0) << run.err;
  // The line break belongs to the match: without it "undone: clear" would also be found in
  // "undone: clearInput".
  EXPECT_NE(run.out.find(std::string("undone: ") + c.edit + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(std::string("redone: ") + c.edit + "\n"), std::string::npos) << run.out;
  const std::string before = testing::projectBytes(dir / "before/p.xml");
  const std::string edited = testing::projectBytes(dir / "edited/p.xml");
  // Without this an edit that did nothing would pass, since all four files would be equal. Where
  // the project need not change, the console lines above show that the step was recorded.
  if (c.showsInProject) EXPECT_NE(edited, before);
  EXPECT_EQ(testing::projectBytes(dir / "undone/p.xml"), before);
  EXPECT_EQ(testing::projectBytes(dir / "redone/p.xml"), edited);
}

TEST(CliUndo, EveryKindOfEditComesBackByteForByte) {
  const std::vector<std::string> folded = {kUndoSquare, kUndoFold, kUndoSelectFold};
  // One undo must take back the whole edit, so a --set ahead of a command must not count as a
  // step: the name reported is that of the command after it. The first case starts from no design
  // at all, so its undo leads back to an empty one, which must still save.
  const UndoCase cases[] = {
      {"draw outline", {}, {kUndoSquare}},
      {"draw outline", {kUndoSquare}, {"--patch=5,0 7,0 7,2 5,2"}},
      {"add hole", {kUndoSquare}, {"--hole=1,1 3,1 3,3 1,3"}},
      {"add fold", {kUndoSquare}, {kUndoFold}},
      {"add fold", {kUndoSquare, kUndoFold}, {"--fold=-60 0.2 0,2 4,2"}},
      {"delete sketch", folded, {"delete sketch"}},
      {"change fold angle", folded, {"--fold-angle=88,86,84,82,80,78,76,74,72,70,68,66,64,62,60,58,56,54,52,45"}},
      {"change fold width", folded, {"--fold-width=0.4,0.5,0.6"}},
      {"scaleAllFoldAng", folded, {"--set", "allBendScale=0.5", "scaleAllFoldAng"}},
      {"setAllFoldWidth", folded, {"setAllFoldWidth"}},
      {"setAllFoldHintParam", folded, {"--set", "allBend=45", "setAllFoldHintParam"}},
      {"setSelectFoldHintParam", folded, {"--set", "allBend=-30", "setSelectFoldHintParam"}},
      {"clearInput", folded, {"clearInput"}},
      {"sew", {kUndoSquare}, {"--sew=@0,2 @4,2"}},
      {"clearSewing", {kUndoSquare, "--sew=@0,2 @4,2"}, {"clearSewing"}},
      {"doSewOptimize", {kUndoSquare, kUndoSeam}, {"doSewOptimize"}},
      {"clear", {kUndoSquare, kUndoFold}, {"clear"}},
      {"refineShape", {kUndoSquare, kUndoFold}, {"refineShape"}},
      {"resetResolution", {kUndoSquare, kUndoFold}, {"--set", "mesh reso=0.3", "resetResolution"}},
      {"updateAnistropy", {kUndoSquare, kUndoFold}, {"--set", "pattern aniso=2", "updateAnistropy"}, false},
      {"edit outline", {kUndoSquare, kUndoFold}, {"--edit-sketch=4,4:4.5,4.5"}},
      {"edit fold", {kUndoSquare, kUndoFold}, {"--edit-sketch=2,1.2:2.5,1.2"}},
      {"pick fold parameters", {kUndoSquare, kUndoFold, "--fold=-60 0.2 0,1 4,1"}, {"--pick-fold=1,1"}, false},
      {"change folds", {kUndoSquare, kUndoFold, "--fold=-60 0.2 0,1 4,1"}, {"--brush-folds=1,1"}},
  };
  for (const UndoCase& c : cases) expectUndoRedo(c);
}

// "--patch --fold undo undo redo": the saved design has the patch and not the fold.
TEST(CliUndo, UndoUndoRedoKeepsThePatchWithoutTheFold) {
  testing::ScratchDir dir;
  // The first undo takes the fold, the second the patch; the single redo returns the patch, and
  // the fold stays waiting.
  const testing::CliRun run =
      testing::runCli(dir.path(), {kUndoSquare, kUndoFold, "undo", "undo", "redo", "Save Shapes=p.xml", "--summary"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("patches: 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1 loops (0 holes), 0 folds, 0 arcs"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(dir / "p.xml"));
}

// A step too many says so and stops the run; opening a project starts a new history.
TEST(CliUndo, NothingToUndoFailsTheStep) {
  testing::ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // In the fourth case the fold is undone and then drawn anew: the new edit drops what redo held,
  // even though it is the same fold. In the third, one edit allows one undo, so the second fails.
  const Case cases[] = {
      {{"undo"}, "nothing to undo\n"},
      {{kUndoSquare, "redo"}, "nothing to redo\n"},
      {{kUndoSquare, "undo", "undo"}, "nothing to undo\n"},
      {{kUndoSquare, kUndoFold, "undo", kUndoFold, "redo"}, "nothing to redo\n"},
      {{kUndoSquare, "Save Shapes=p.xml", "p.xml", "undo"}, "nothing to undo\n"},
  };
  for (const Case& c : cases) {
    const testing::CliRun run = testing::runCli(dir.path(), c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(CliUndo, HelpExplainsTheSteps) {
  testing::ScratchDir dir;
  // Both names must lead to the one entry that they share.
  for (const char* topic : {"undo", "redo"}) {
    const testing::CliRun run = testing::runCli(dir.path(), {"--help", topic});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("undo, redo         take the last design edit"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace corvane
