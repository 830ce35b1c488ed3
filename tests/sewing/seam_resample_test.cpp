#include "sewing/seam_resample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sewing/seam_arcs.h"
#include "sewing/seam_pairing.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;

// A border whose bottom runs from (0, 0) through `inner` to (length, 0), then up to (length, 1)
// and back to (0, 1): point 0 is the start of the bottom, point inner.size() + 1 its end.
Polyline bottomThen(const std::vector<double>& inner, double length) {
  Polyline points{Vec2(0, 0)};
  for (double x : inner) points.emplace_back(x, 0);
  points.emplace_back(length, 0);
  points.emplace_back(length, 1);
  points.emplace_back(0, 1);
  return points;
}

struct ResampleCase {
  const char* name;
  std::vector<double> inner;  // x of the bottom's inner points
  double length;              // of the bottom
  double spacing;
  std::vector<double> expected;  // x of the bottom's inner points after resampling
};

class ResampleCases : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(ResampleCases, InnerPointsOfTheArcEverySpacing) {
  const ResampleCase& c = GetParam();
  SewingState state;
  state.boundary = bottomThen(c.inner, c.length);
  const int end = static_cast<int>(c.inner.size()) + 1;
  // Arc A is the bottom; arc B the single point (0, 1), which no spacing resamples.
  const int topLeft = static_cast<int>(state.boundary.size()) - 1;
  state.seams = {{0, end, true, topLeft, topLeft, true}};
  resampleSeams(state, c.spacing);

  Polyline expected = bottomThen(c.expected, c.length);
  ASSERT_EQ(state.boundary.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR((state.boundary[i] - expected[i]).norm(), 0, 1e-12) << i;
  const Seam& seam = state.seams[0];
  EXPECT_EQ(state.boundary[seam.startA], Vec2(0, 0));
  EXPECT_EQ(state.boundary[seam.endA], Vec2(c.length, 0));
  EXPECT_EQ(state.boundary[seam.startB], Vec2(0, 1));
  EXPECT_EQ(state.boundary[seam.endB], Vec2(0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ResampleCases,
    ::testing::Values(
        // floor(0.4 / 1 + 0.5) = 0: the arc is left alone, its inner points stay.
        ResampleCase{"ShorterThanHalfTheSpacingIsKept", {0.1, 0.25}, 0.4, 1.0, {0.1, 0.25}},
        // floor(0.6 / 1 + 0.5) = 1 but no multiple of the spacing fits: the inner points go.
        ResampleCase{"LongerThanHalfTheSpacingLosesItsInnerPoints", {0.1, 0.25}, 0.6, 1.0, {}},
        ResampleCase{"LastPointOnTheEndIsDropped", {}, 3.0, 1.0, {1, 2}},
        ResampleCase{"LastPointCloserThanAFifthIsDropped", {0.5}, 3.1, 1.0, {1, 2}},
        ResampleCase{"LastPointAQuarterAwayStays", {}, 3.25, 1.0, {1, 2, 3}},
        ResampleCase{"RemainderCarriesOverUnevenEdges", {0.3, 0.7, 2.9}, 3.5, 0.5, {0.5, 1, 1.5, 2, 2.5, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

//   7----6----5----4
//   |              |       arc A: 0 -> 3 along the bottom (length 3)
//   0----1----2----3       arc B: 7 -> 4 backward along the top (length 3)
// Resampled at 0.5 both get five inner points; the renumbered seam names the same corners.
TEST(SeamResample, BothArcsResampledAndTheSeamRewritten) {
  SewingState state;
  state.boundary = {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0), Vec2(3, 1), Vec2(2, 1), Vec2(1, 1), Vec2(0, 1)};
  state.seams = {{0, 3, true, 7, 4, false}};
  resampleSeams(state, 0.5);
  ASSERT_EQ(state.boundary.size(), 2u + 2u + 5u + 5u);
  const Seam& seam = state.seams[0];
  EXPECT_EQ(state.boundary[seam.startA], Vec2(0, 0));
  EXPECT_EQ(state.boundary[seam.endA], Vec2(3, 0));
  EXPECT_EQ(state.boundary[seam.startB], Vec2(0, 1));
  EXPECT_EQ(state.boundary[seam.endB], Vec2(3, 1));
  const int n = static_cast<int>(state.boundary.size());
  ASSERT_EQ(arcSteps(arcA(seam), n), 6);
  ASSERT_EQ(arcSteps(arcB(seam), n), 6);
  for (int k = 0; k <= 6; ++k) {
    EXPECT_NEAR((state.boundary[arcPosition(arcA(seam), k, n)] - Vec2(0.5 * k, 0)).norm(), 0, 1e-12) << k;
    EXPECT_NEAR((state.boundary[arcPosition(arcB(seam), k, n)] - Vec2(0.5 * k, 1)).norm(), 0, 1e-12) << k;
  }
  // Each pair joins the points straight across.
  const auto pairs = pairSeamPoints(state);
  ASSERT_EQ(pairs.size(), 7u);
  for (const auto& [a, b] : pairs) EXPECT_NEAR((state.boundary[b] - state.boundary[a] - Vec2(0, 1)).norm(), 0, 1e-12);
}

// The list restarts after the last surviving point of the old list: here point 7 lies inside the
// resampled arc, so the new list starts after point 6.
TEST(SeamResample, ArcOverTheLastPointRenumbersFromTheLastSurvivor) {
  SewingState state;
  state.boundary = {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0), Vec2(3, 1), Vec2(2, 1), Vec2(1, 1), Vec2(0, 1)};
  state.seams = {{6, 0, true, 3, 4, true}};  // (1, 1) -> (0, 1) -> (0, 0), length 2
  resampleSeams(state, 1.0);
  const Polyline expected = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(2, 0),
                             Vec2(3, 0), Vec2(3, 1), Vec2(2, 1), Vec2(1, 1)};
  ASSERT_EQ(state.boundary.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR((state.boundary[i] - expected[i]).norm(), 0, 1e-12) << i;
  EXPECT_EQ(state.seams[0].startA, 7);
  EXPECT_EQ(state.seams[0].endA, 1);
}

TEST(SeamResample, SeamThatLostAnEndPointIsDropped) {
  SewingState state;
  state.boundary = {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0), Vec2(3, 1), Vec2(2, 1), Vec2(1, 1), Vec2(0, 1)};
  // The first seam's arc A replaces points 1 and 2, where the second seam starts and ends.
  state.seams = {{0, 3, true, 4, 5, true}, {1, 2, true, 5, 6, true}};
  ConsoleCapture capture;
  resampleSeams(state, 0.75);
  ASSERT_EQ(state.seams.size(), 1u);
  EXPECT_EQ(state.boundary[state.seams[0].endA], Vec2(3, 0));
  EXPECT_EQ(capture.err(), "seam 1 lost an end point to another seam and was dropped\n");
}

struct PairCase {
  const char* name;
  Seam seam;
  std::vector<std::pair<int, int>> expected;
  const char* message;
};

class PairCases : public ::testing::TestWithParam<PairCase> {};

// Twelve border points; the seams walk arcs of several lengths.
TEST_P(PairCases, PairsInStepAndNeverPastAnArcsEnd) {
  const PairCase& c = GetParam();
  SewingState state;
  for (int i = 0; i < 12; ++i) state.boundary.emplace_back(i, i * i);
  state.seams = {c.seam};
  ConsoleCapture capture;
  EXPECT_EQ(pairSeamPoints(state), c.expected);
  EXPECT_EQ(capture.err(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Seams, PairCases,
    ::testing::Values(PairCase{"EqualCounts", {0, 2, true, 11, 9, false}, {{0, 11}, {1, 10}, {2, 9}}, ""},
                      PairCase{"OverTheWrap", {10, 1, true, 4, 7, true}, {{10, 4}, {11, 5}, {0, 6}, {1, 7}}, ""},
                      PairCase{"LongerArcB",
                               {0, 2, true, 11, 7, false},
                               {{0, 11}, {1, 10}, {2, 7}},
                               "seam 0: arcs of 3 and 5 points, 2 points left unpaired\n"},
                      PairCase{"ShorterArcB",
                               {0, 4, true, 11, 10, false},
                               {{0, 11}, {4, 10}},
                               "seam 0: arcs of 5 and 2 points, 3 points left unpaired\n"},
                      PairCase{"SharedStart", {0, 2, true, 0, 10, false}, {{0, 0}, {1, 11}, {2, 10}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SeamPairing, PairOfOnePointMakesNoSewingArc) {
  const Polyline boundary = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  const auto arcs = sewingArcsFromPairs(boundary, {{0, 0}, {1, 3}, {2, 2}});
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0], (Polyline{Vec2(1, 0), Vec2(0, 1)}));
}

}  // namespace
}  // namespace corvane
