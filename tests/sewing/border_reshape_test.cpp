#include "sewing/border_reshape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sewing/seam_arcs.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::ScratchDir;

// Runs the reshaping in a scratch folder as the current directory and returns the text of its
// "mat.txt".
std::string reshapeInScratch(SewingState& state, bool& solved) {
  ScratchDir scratch;
  std::filesystem::current_path(scratch.path());
  solved = reshapeBorder(state, "mat.txt");
  return testing::readFile(scratch / "mat.txt");
}

std::vector<std::vector<double>> parseRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream numbers(line);
    rows.emplace_back();
    double value;
    while (numbers >> value) rows.back().push_back(value);
  }
  return rows;
}

// A border with unit steps along the bottom (points 0 .. w) and back along the top at y = 1
// (points w+1 .. 2w+1): 2w + 2 points.
Polyline ladder(int w) {
  Polyline points;
  for (int i = 0; i <= w; ++i) points.emplace_back(i, 0);
  for (int i = w; i >= 0; --i) points.emplace_back(i, 1);
  return points;
}

struct WeightCase {
  const char* name;
  Seam seam;
  double lengthA;
  double lengthB;
};

class EdgeWeightCases : public ::testing::TestWithParam<WeightCase> {};

TEST_P(EdgeWeightCases, ArcsGetTheSameWeightedLengthOtherEdgesOne) {
  const WeightCase& c = GetParam();
  SewingState state;
  state.boundary = ladder(6);  // 14 points
  state.seams = {c.seam};
  const int n = static_cast<int>(state.boundary.size());
  ConsoleCapture capture;
  computeEdgeWeights(state);
  ASSERT_EQ(state.edgeWeights.size(), state.boundary.size());
  EXPECT_DOUBLE_EQ(arcLength(state.boundary, arcA(c.seam)), c.lengthA);
  EXPECT_DOUBLE_EQ(arcLength(state.boundary, arcB(c.seam)), c.lengthB);

  std::vector<int> arcOfEdge(n, -1);
  const BorderArc arcs[2] = {arcA(c.seam), arcB(c.seam)};
  for (int which = 1; which >= 0; --which)
    for (int k = 0; k < arcSteps(arcs[which], n); ++k)
      arcOfEdge[arcEdgeFrom(arcs[which], arcPosition(arcs[which], k, n), n)] = which;
  double weightedA = 0, weightedB = 0;
  for (int e = 0; e < n; ++e) {
    const double length = (state.boundary[(e + 1) % n] - state.boundary[e]).norm();
    if (arcOfEdge[e] == 0) {
      EXPECT_DOUBLE_EQ(state.edgeWeights[e], std::sqrt(c.lengthB / c.lengthA)) << e;
      weightedA += state.edgeWeights[e] * length;
    } else if (arcOfEdge[e] == 1) {
      EXPECT_DOUBLE_EQ(state.edgeWeights[e], std::sqrt(c.lengthA / c.lengthB)) << e;
      weightedB += state.edgeWeights[e] * length;
    } else {
      EXPECT_EQ(state.edgeWeights[e], 1.0) << e;
    }
  }
  EXPECT_NEAR(weightedA, std::sqrt(c.lengthA * c.lengthB), 1e-12);
  EXPECT_NEAR(weightedB, std::sqrt(c.lengthA * c.lengthB), 1e-12);
}

// ladder(6): bottom 0 .. 6, right side 6 -> 7, top 7 .. 13 (x from 6 down to 0), left side 13 -> 0.
INSTANTIATE_TEST_SUITE_P(Seams, EdgeWeightCases,
                         ::testing::Values(WeightCase{"BottomFourRightSideOne", {0, 4, true, 6, 7, true}, 4, 1},
                                           WeightCase{"ShortFirstLongSecond", {6, 7, true, 13, 9, false}, 1, 4},
                                           WeightCase{"BackwardArcsOverTheWrap", {1, 12, false, 9, 7, false}, 3, 2},
                                           WeightCase{"EqualArcsKeepOne", {0, 3, true, 10, 13, true}, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

//      p1 +--------+ p2          arc A: p0 -> p1 -> p2 -> p3 (length 4, chord 2 to the right)
//         |        |             arc B: p3 -> p4 (length 1, to the right)
//      p0 +        + p3----+ p4
//         |                |     With weights 1/2 on A and 2 on B the weighted edges still close
//      p6 +----------------+ p5  the loop, so the reshaped border meets every edge exactly.
TEST(BorderReshape, FourAndOneBecomeTwoAndTwo) {
  SewingState state;
  state.boundary = {Vec2(0, 0), Vec2(0, 1), Vec2(2, 1), Vec2(2, 0), Vec2(3, 0), Vec2(3, -1), Vec2(0, -1)};
  state.seams = {{0, 3, true, 3, 4, true}};
  const Polyline before = state.boundary;
  ConsoleCapture capture;
  computeEdgeWeights(state);
  EXPECT_EQ(state.edgeWeights, (std::vector<double>{0.5, 0.5, 0.5, 2, 1, 1, 1}));
  bool solved = false;
  reshapeInScratch(state, solved);
  ASSERT_TRUE(solved);
  EXPECT_EQ(state.boundary.back(), before.back());  // the fixed point
  for (int e = 0; e < 7; ++e) {
    const int k = (e + 1) % 7;
    const Vec2 expected = state.edgeWeights[e] * (before[k] - before[e]);
    EXPECT_NEAR((state.boundary[k] - state.boundary[e] - expected).norm(), 0, 1e-9) << e;
  }
  EXPECT_NEAR(arcLength(state.boundary, arcA(state.seams[0])), 2, 1e-9);
  EXPECT_NEAR(arcLength(state.boundary, arcB(state.seams[0])), 2, 1e-9);
}

TEST(BorderReshape, WithoutSeamsTheBorderIsReproduced) {
  SewingState state;
  for (int i = 0; i < 11; ++i) {
    const double angle = 2 * M_PI * i / 11;
    const double radius = i % 2 ? 1.0 : 2.5;
    state.boundary.emplace_back(radius * std::cos(angle) + 7, radius * std::sin(angle) - 3);
  }
  const Polyline before = state.boundary;
  ConsoleCapture capture;
  computeEdgeWeights(state);
  EXPECT_EQ(state.edgeWeights, std::vector<double>(11, 1.0));
  bool solved = false;
  reshapeInScratch(state, solved);
  ASSERT_TRUE(solved);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR((state.boundary[i] - before[i]).norm(), 0, 1e-9) << i;
  EXPECT_NE(capture.out().find("LinearSolver: #call = "), std::string::npos);
}

// Triangle p0 = (0, 0), p1 = (1, 0), p2 = (0, 1), p2 fixed, weights 1. Rows in edge order from the
// edge 2 -> 0: q0 - p2 = p0 - p2; q1 - q0 = p1 - p0; p2 - q1 = p2 - p1, each as
// coefficients (q0, q1) and the x and y constants.
TEST(BorderReshape, MatrixFileHasOneRowPerEdge) {
  SewingState state;
  state.boundary = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)};
  ConsoleCapture capture;
  computeEdgeWeights(state);
  bool solved = false;
  const auto rows = parseRows(reshapeInScratch(state, solved));
  ASSERT_TRUE(solved);
  const std::vector<std::vector<double>> expected = {{1, 0, 0, 0}, {-1, 1, -1, 0}, {0, -1, 1, 0}};
  EXPECT_EQ(rows, expected);
}

TEST(BorderReshape, MatrixFileIsNLinesOfNPlusOneNumbers) {
  SewingState state;
  state.boundary = ladder(5);  // 12 points
  state.seams = {{0, 3, true, 5, 6, true}};
  ConsoleCapture capture;
  computeEdgeWeights(state);
  bool solved = false;
  const std::string text = reshapeInScratch(state, solved);
  ASSERT_TRUE(solved);
  const auto rows = parseRows(text);
  ASSERT_EQ(rows.size(), 12u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), 13u);
  // Every number is followed by one blank, every row by a line feed.
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) EXPECT_EQ(line.back(), ' ');
  EXPECT_EQ(text.back(), '\n');
}

// Without a matrix file nothing is written, and the border is reshaped all the same.
TEST(BorderReshape, NoMatrixFileWritesNothing) {
  SewingState withFile, without;
  withFile.boundary = without.boundary = ladder(4);
  withFile.seams = without.seams = {{0, 2, true, 4, 5, true}};
  ConsoleCapture capture;
  computeEdgeWeights(withFile);
  computeEdgeWeights(without);
  bool solved = false;
  reshapeInScratch(withFile, solved);
  ASSERT_TRUE(solved);
  ScratchDir scratch;
  std::filesystem::current_path(scratch.path());
  ASSERT_TRUE(reshapeBorder(without, ""));
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
  EXPECT_EQ(without.boundary, withFile.boundary);
}

TEST(BorderReshape, ArcWithoutLengthLeavesTheWeightsAlone) {
  SewingState state;
  state.boundary = ladder(3);
  state.seams = {{2, 2, true, 4, 6, true}};
  ConsoleCapture capture;
  computeEdgeWeights(state);
  EXPECT_EQ(state.edgeWeights, std::vector<double>(8, 1.0));
  EXPECT_EQ(capture.err(), "seam 0 has an arc of no length; its edges keep their length\n");
}

}  // namespace
}  // namespace corvane
