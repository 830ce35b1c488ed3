/*
 * Drives the thick fold commands through the command table and checks the fold they create and
 * keep in the workbench. A random order has to come first: it builds the fold from the sheet
 * settings, and only then can the length update lay it out again. Commands with nothing to work on
 * report success, while a length that cannot be met reports failure.
 */
#include "commands/thick_fold_commands.h"

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

// Returns false both for an unknown name and for a command that fails; EXPECT is used because
// ASSERT cannot leave a function that returns a value.
bool runThickFoldCommand(Workbench& wb, const char* name) {
  const Command* command = findCommand(name);
  EXPECT_NE(command, nullptr) << name;
  return command && command->run(wb, "");
}

// The two test commands of the menus have names of their own.
TEST(ThickFoldCommands, TheTwoTestCommandsHaveDistinctNames) {
  EXPECT_EQ(findCommand("test"), nullptr);
  ASSERT_NE(findCommand("testFoldletSum"), nullptr);
  EXPECT_EQ(findCommand("testFoldletSum")->id, 32778);
  EXPECT_STREQ(findCommand("testFoldletSum")->group, "Test");
  ASSERT_NE(findCommand("testThickFold"), nullptr);
  EXPECT_EQ(findCommand("testThickFold")->id, 32827);
  EXPECT_STREQ(findCommand("testThickFold")->group, "thickFold");
}

// Having no fold to update counts as success and must not create one.
TEST(ThickFoldCommands, UpdatingLengthsDoesNothingBeforeTheFirstRandomOrder) {
  Workbench wb;
  EXPECT_TRUE(runThickFoldCommand(wb, "updateLengthThickness"));
  EXPECT_FALSE(wb.thickFold);
}

TEST(ThickFoldCommands, RandomCreatesTheThickFoldFromTheSettings) {
  for (const char* name : {"random", "testThickFold"}) {
    SCOPED_TRACE(name);
    testing::ConsoleCapture capture;
    Workbench wb;
    wb.sheetParams.nSeg = 4;
    wb.sheetParams.Thickness = 0.02;
    wb.sheetParams.Length = 3.0;
    ASSERT_TRUE(runThickFoldCommand(wb, name));
    ASSERT_TRUE(wb.thickFold);
    // This reference is read again after the update below, so that command has to change the fold
    // in place, not replace it.
    const ThickFold& fold = *wb.thickFold;
    EXPECT_EQ(fold.segmentCount(), 4);
    EXPECT_TRUE(isValidStackOrder(fold.order));
    EXPECT_EQ(fold.thickness, 0.02);
    EXPECT_NEAR(fold.layout.surfaceA.back().end, 3.0, 1e-9);

    wb.sheetParams.Length = 5.0;
    ASSERT_TRUE(runThickFoldCommand(wb, "updateLengthThickness"));
    EXPECT_NEAR(fold.layout.surfaceB.back().end, 5.0, 1e-9);
    wb.sheetParams.Length = 0.01;  // shorter than the folds need
    EXPECT_FALSE(runThickFoldCommand(wb, "updateLengthThickness"));
    EXPECT_NE(capture.out().find("no solution: length=0.01, thickness=0.02\n"), std::string::npos);
  }
}

// A fresh workbench has no patch, and the command still reports success.
TEST(ThickFoldCommands, StreamlinesWithoutASelectedPatchDoNothing) {
  Workbench wb;
  EXPECT_TRUE(runThickFoldCommand(wb, "generateStreamLine"));
}

}  // namespace
}  // namespace corvane
