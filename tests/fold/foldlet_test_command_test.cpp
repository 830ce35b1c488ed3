/*
 * Runs the foldlet sum in process and through the command-line program, and compares the printed
 * text. The in-process tests fill SheetParams by hand and read the captured console; the
 * command-line test passes the same four values with --set and reads a redirected file, so one
 * expected string serves both routes.
 */
#include "fold/foldlet_test_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

const std::string kEqualFoldletsOutput =
    "nonliner summed Dir = 0, Ang = 90\n"
    "Eigen summed Dir = 0, Ang = 90\n"
    "sum ele:0,90\n"
    "sum ele:0,90\n"
    "summed:57.2958,0\n"
    "MatBlend summed Dir = 0, Ang = 90\n"
    "DQBlend summed Dir = 0, Ang = 90\n";

TEST(FoldletTestCommand, EqualFoldletsPrintTheirDirectionAndAngleOnEveryLine) {
  SheetParams params;
  params.alpha1 = params.alpha2 = 0;
  params.theta1 = params.theta2 = 90;
  ConsoleCapture capture;
  EXPECT_TRUE(runFoldletSumTest(params));
  EXPECT_EQ(capture.out(), kEqualFoldletsOutput);
  EXPECT_EQ(capture.err(), "");
}

// A direction of -30 gains 180 and is printed as 150, while the angle of 45 stays as given. Only
// the four labelled lines are looked for here.
TEST(FoldletTestCommand, DirectionsAreReportedInZeroTo180Degrees) {
  SheetParams params;
  params.alpha1 = params.alpha2 = -30;  // the same fold direction as 150
  params.theta1 = params.theta2 = 45;
  ConsoleCapture capture;
  runFoldletSumTest(params);
  const std::string& out = capture.out();
  for (const char* label : {"nonliner", "Eigen", "MatBlend", "DQBlend"})
    EXPECT_NE(out.find(std::string(label) + " summed Dir = 150, Ang = 45\n"), std::string::npos) << label << "\n"
                                                                                                 << out;
}

TEST(FoldletTestCommand, RunsFromTheCommandLine) {
  testing::ScratchDir dir;
  const std::string out = (dir / "out.txt").string();
  const std::string command = std::string("'") + CORVANE_CLI_PATH +
                              "' --set alpha1=0 --set theta1=90 --set alpha2=0 --set theta2=90 testFoldletSum >'" +
                              out + "'";
  // A failed run ends the test here, before it reads a file that may be missing or partial.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testing::readFile(out), kEqualFoldletsOutput);
}

}  // namespace
}  // namespace corvane
