/*
 * Checks the seam report, which measures both arcs of a seam in units and millimetres and flags
 * those that differ too much. Seams are added to a scene between mesh vertices found by position,
 * then seamReport is called with the millimetres per unit. One test runs the sewing command first
 * and expects equal arcs, another skips it and expects a mismatch, and the rest cover the limits
 * and the empty case.
 */
#include "sewing/seam_report.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/command_table.h"
#include "files/project_file.h"
#include "mesh/sheet_mesh.h"
#include "model/sewing_border.h"
#include "model/sewing_fixtures.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::sketchRectangle;
using testing::vertexAt;

// The bundled tote with its two side edges marked as a seam: after "doSewOptimize" the report
// (printed by the command and computed again here) has both arcs equally long, with as many
// points, and flags nothing.
TEST(SeamReport, TheToteSewnAtItsSidesHasEqualArcs) {
  ConsoleCapture console;
  Workbench wb;
  ASSERT_TRUE(loadProject(wb, (testing::sourceDir() / "examples" / "tote" / "tote.xml").string())) << console.all();
  Scene& scene = *wb.scene;
  const CSheetMesh& mesh = *scene.meshes[0];
  ASSERT_TRUE(addSeam(scene, vertexAt(mesh, Vec2(0, 0)), vertexAt(mesh, Vec2(0, 5)), false, vertexAt(mesh, Vec2(4, 0)),
                      vertexAt(mesh, Vec2(4, 5)), true));
  // Set before the command runs, because the report it prints uses this scale: 5 units * 25 = 125
  // mm.
  wb.sheetParams.unitMm = 25;
  // Drops what loading printed, so the searches below see only the output of the command.
  console.clear();
  ASSERT_TRUE(findCommand("doSewOptimize")->run(wb, "")) << console.all();
  EXPECT_NE(console.out().find("seam report of patch 0:\n  seam 0: 5 / 5 units (125 / 125 mm), difference 0 mm"),
            std::string::npos)
      << console.out();
  EXPECT_EQ(console.err().find("warning: seam"), std::string::npos) << console.err();

  const SeamReport report = seamReport(scene, wb.sheetParams.unitMm);
  EXPECT_EQ(report.patch, 0);
  ASSERT_EQ(report.rows.size(), scene.sewing->seams.size());
  // Without this the loop below would pass on an empty report.
  ASSERT_FALSE(report.rows.empty());
  for (const SeamReportRow& row : report.rows) {
    EXPECT_NEAR(row.lengthA, row.lengthB, 1e-6);
    EXPECT_NEAR(row.lengthAMm, 25 * row.lengthA, 1e-9);
    EXPECT_EQ(row.pointsA, row.pointsB);
    // More than two points means that the arcs have inner points, not just their ends.
    EXPECT_GT(row.pointsA, 2);
    EXPECT_FALSE(row.mismatched);
  }
  EXPECT_EQ(report.mismatches(), 0);
}

// A seam of a 1-unit edge against a 2-unit one, before any optimisation, is flagged.
TEST(SeamReport, FlagsArcsOfDifferentLengths) {
  ConsoleCapture console;
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.reso = 0.5;
  ASSERT_GT(sketchRectangle(scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  const CSheetMesh& mesh = *scene.meshes[0];
  // Both arcs start at the same corner and leave it in opposite directions round the border, hence
  // the opposite flags.
  ASSERT_TRUE(addSeam(scene, vertexAt(mesh, Vec2(0, 0)), vertexAt(mesh, Vec2(0, 1)), false, vertexAt(mesh, Vec2(0, 0)),
                      vertexAt(mesh, Vec2(2, 0)), true));
  const SeamReport report = seamReport(scene, 10);
  ASSERT_EQ(report.rows.size(), 1u);
  const SeamReportRow& row = report.rows[0];
  // The sum, 10 + 20 mm, holds whichever of the two arcs the report calls A.
  EXPECT_NEAR(row.lengthAMm + row.lengthBMm, 30, 1e-9);
  EXPECT_NEAR(row.differenceMm, 10, 1e-9);
  EXPECT_TRUE(row.mismatched);
  // The percentage is relative to the longer arc: 10 mm of 20 mm is 50 %.
  EXPECT_EQ(seamMismatchWarnings(report), "warning: seam 0 of patch 0: arcs differ by 10 mm (50 %)\n");
  EXPECT_NE(seamRowText(row).find(", mismatch"), std::string::npos);
}

// Either limit is enough. 50 / 50.6 is caught only by the percentage and 500 / 504 only by the
// millimetres, so both are needed. Two arcs of length zero count as equal.
TEST(SeamReport, MismatchIsMoreThanOnePercentOrOneMillimetre) {
  struct Case {
    double a, b;
    bool mismatched;
  };
  const Case cases[] = {
      {100, 100.9, false},  // 0.9 mm, 0.9 %
      {100, 101.1, true},   // over 1 mm
      {50, 50.6, true},     // 0.6 mm but 1.2 %
      {500, 504, true},     // 0.8 % but 4 mm
      {0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(formatString("%g / %g", c.a, c.b));
    // Checked in both orders, since the result must not depend on which arc comes first.
    EXPECT_EQ(seamLengthsMismatch(c.a, c.b), c.mismatched);
    EXPECT_EQ(seamLengthsMismatch(c.b, c.a), c.mismatched);
  }
}

// Patch -1 stands for no patch, and the text is then empty, without even a heading.
TEST(SeamReport, IsEmptyWithoutASewingState) {
  Scene scene;
  EXPECT_EQ(seamReport(scene, 10).patch, -1);
  EXPECT_TRUE(seamReport(scene, 10).rows.empty());
  EXPECT_EQ(seamReportText(seamReport(scene, 10)), "");
}

}  // namespace
}  // namespace corvane
