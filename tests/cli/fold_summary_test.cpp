// What --summary tells of folded patches: how far each fold turns, where folds meet and whether
// they can, and the warnings on standard error where they cannot.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::CliRun;
using testing::runCli;
using testing::ScratchDir;

struct TurningLine {
  double min = 0, median = 0, max = 0;
  int places = 0;
};

// The "turning:" lines of a summary, in order.
std::vector<TurningLine> turningLines(const std::string& summary) {
  std::vector<TurningLine> lines;
  std::istringstream in(summary);
  for (std::string line; std::getline(in, line);) {
    TurningLine t;
    if (std::sscanf(line.c_str(), "    turning: %lf / %lf / %lf degrees over %d places", &t.min, &t.median, &t.max,
                    &t.places) == 4)
      lines.push_back(t);
  }
  return lines;
}

// The closure error of the summary's first line that starts with `prefix` and goes on
// "closure error E degrees"; NaN when there is none.
double closureAfter(const std::string& summary, const std::string& prefix) {
  const size_t at = summary.find(prefix);
  if (at == std::string::npos) return NAN;
  const size_t error = summary.find(": closure error ", at);
  if (error == std::string::npos || summary.find('\n', at) < error) return NAN;
  return std::stod(summary.substr(error + 16));
}

const std::string kSquare = "--patch=0,0 4,0 4,4 0,4";

//   +---------+
//   |    |    |    two sharp right-angle folds across a 4 x 4 square, crossing at (2, 2): the
//   |----+----|    turnings R_x(90°) R_y(90°) R_x(-90°) R_y(-90°) round the crossing are a turn of
//   |    |    |    120°, and neither fold can reach its angle
//   +---------+
TEST(FoldSummary, APlusOfRightAnglesWarnsOfItsCrossingAndItsFolds) {
  ScratchDir dir;
  const CliRun run =
      runCli(dir.path(), {"-q", kSquare, "--fold=90 0 0,2 4,2", "--fold=90 0 2,0 2,4", "doDeform", "--summary"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  crossing 0 at (2, 2), folds 0, 1: closure error 120 degrees\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("warning: folds 0 and 1 of patch 0 cannot reach their angles together where they meet at "
                         "(2, 2) without stretching (closure error 120 degrees)\n"),
            std::string::npos)
      << run.err;
  const std::vector<TurningLine> turnings = turningLines(run.out);
  ASSERT_EQ(turnings.size(), 2u) << run.out;
  for (int fold = 0; fold < 2; ++fold) {
    SCOPED_TRACE(fold);
    EXPECT_GT(turnings[fold].places, 4);
    EXPECT_LE(turnings[fold].min, turnings[fold].median);
    EXPECT_LE(turnings[fold].median, turnings[fold].max);
    EXPECT_GT(std::abs(turnings[fold].median - 90), 5);
    const std::string warning = "warning: fold " + std::to_string(fold) + " of patch 0 turns ";
    const size_t at = run.err.find(warning);
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_GT(std::abs(std::stod(run.err.substr(at + warning.size())) - 90), 5);
    EXPECT_EQ(run.err.substr(run.err.find(" degrees, ", at), 17), " degrees, not 90\n");
  }
}

// Four sharp folds from the centre of the square to its border, 60°, 120°, 120° and 60° apart, with
// the angles of a rigidly foldable vertex: the crossing closes, every fold turns by its angle and
// nothing warns.
//
//   +------/--+
//   |     /   |
//   |----+----|   folds at 0° (90°), 60° (-126.87°), 180° (-90°) and 300° (-126.87°)
//   |     \   |
//   +------\--+
TEST(FoldSummary, ARigidlyFoldableVertexFoldsExactlyWithoutWarnings) {
  ScratchDir dir;
  const std::string oblique = "-126.869897645844";  // -2 atan 2
  const CliRun run = runCli(
      dir.path(), {"-q", kSquare, "--fold=90 0 2,2 4,2", "--fold=" + oblique + " 0 2,2 3.15470053837925,4",
                   "--fold=-90 0 2,2 0,2", "--fold=" + oblique + " 0 2,2 3.15470053837925,0", "doDeform", "--summary"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  EXPECT_LT(closureAfter(run.out, "  crossing 0 at (2, 2), folds 0, 1, 2, 3"), 0.01) << run.out;
  const double degrees[] = {90, std::stod(oblique), -90, std::stod(oblique)};
  const std::vector<TurningLine> turnings = turningLines(run.out);
  ASSERT_EQ(turnings.size(), 4u) << run.out;
  for (int fold = 0; fold < 4; ++fold) {
    SCOPED_TRACE(fold);
    EXPECT_GT(turnings[fold].places, 0);
    EXPECT_NEAR(turnings[fold].min, degrees[fold], 0.01);
    EXPECT_NEAR(turnings[fold].max, degrees[fold], 0.01);
  }
}

// A closed square fold turns about four directions: opposite sides disagree by twice its angle.
TEST(FoldSummary, AClosedFoldIsListedAndWarnedOf) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"-q", kSquare, "--fold=30 0 closed 1,1 3,1 3,3 1,3", "--summary"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(closureAfter(run.out, "  closed fold 0 at ("), 60, 1e-4) << run.out;
  EXPECT_NE(run.err.find("warning: closed fold 0 of patch 0 cannot reach its angle without stretching (closure "
                         "error 60 degrees)\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(turningLines(run.out).size(), 1u) << run.out;
}

}  // namespace
}  // namespace corvane
