/*
 * Checks how the influence of several folds on a vertex becomes one direction and one angle, and
 * how that field is then refined. Hand-written influence items exercise collectFoldlets and
 * nearestFoldlets alone, and setupFoldField is then run on real crossings. Both report through
 * foldletsOverlap whether folds compete, which decides with NeiFoldletOpti whether neighbour
 * refinement runs. The remaining tests cover the width and angle setters and the refinement's
 * energy, gradient and optimiser. Fold directions have no sign, so most comparisons of them go
 * through directionError.
 */
#include "fold/foldlet_collect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "fold/fold_field_setup.h"
#include "fold/fold_width_angle.h"
#include "fold/grid_sheet.h"
#include "fold/neighbour_foldlets.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::GridSheet;

// |sin| of the angle between two directions: 0 when they are the same fold direction.
using testing::directionError;

//  3---4---5
//  | / | / |
//  0---1---2   no fold; the tests write influence items by hand
struct HandMadeFolds : ::testing::Test {
  // Declared before the sheet so that it also captures output from the sheet's construction, and
  // patch comes last because it refers into the sheet.
  ConsoleCapture capture;
  GridSheet sheet{3, 2, {}};
  SheetPatch& patch = *sheet.patch;

  // The outer index of all four arguments is the fold. Items, weights and distances run in
  // parallel: entry k of fold j is one vertex with its direction, its weight and its distance from
  // that fold.
  void setItems(std::vector<double> angles, std::vector<std::vector<InfluenceItem>> items,
                std::vector<std::vector<double>> weights, std::vector<std::vector<double>> distances) {
    patch.foldAngles = std::move(angles);
    patch.influenceItems = std::move(items);
    patch.influenceWeights = std::move(weights);
    patch.influenceDistances = std::move(distances);
  }
};

// Angles of magnitude below 0.01 are set to zero whatever their sign, while 0.01 itself is kept.
// The direction survives even when the angle is dropped.
TEST_F(HandMadeFolds, SingleFoldletKeepsItsDirectionAndSmallAnglesBecomeZero) {
  struct Case {
    double angle, expected;
  };
  for (const Case& c : {Case{0.005, 0.0}, Case{-0.0099, 0.0}, Case{0.01, 0.01}, Case{-0.3, -0.3}}) {
    SCOPED_TRACE(c.angle);
    const Vec2 dir(0.6, -0.8);
    setItems({c.angle}, {{{4, dir}}}, {{1.0}}, {{0.2}});
    collectFoldlets(patch, SheetParams{});
    EXPECT_NEAR(patch.foldDir[4].norm(), 1, 1e-12);
    EXPECT_NEAR(directionError(patch.foldDir[4], dir), 0, 1e-12);
    EXPECT_DOUBLE_EQ(patch.foldAngle[4], c.expected);
    EXPECT_FALSE(patch.foldletsOverlap);
    EXPECT_EQ(patch.foldDir[1], Vec2::Zero()) << "a vertex no fold reaches";
    EXPECT_EQ(patch.foldAngle[1], 0);
  }
}

TEST_F(HandMadeFolds, TwoFoldletsOnOneVertexOverlapAndSumToTheirCommonFold) {
  // Weight times angle is 1.0 * 0.4 = 0.4 for fold 0 and 0.5 * 0.8 = 0.4 for fold 1, and (1, 0)
  // and (-1, 0) are the same fold direction. Two equal foldlets must give 0.4 back, not 0.8.
  setItems({0.4, 0.8}, {{{4, Vec2(1, 0)}}, {{4, Vec2(-1, 0)}}}, {{1.0}, {0.5}}, {{0.1}, {0.2}});
  collectFoldlets(patch, SheetParams{});
  EXPECT_TRUE(patch.foldletsOverlap);
  EXPECT_NEAR(directionError(patch.foldDir[4], Vec2(1, 0)), 0, 1e-6);
  EXPECT_NEAR(patch.foldAngle[4], 0.4, 1e-6);
}

TEST_F(HandMadeFolds, NearerFoldWinsAndEqualDistancesKeepTheLowerId) {
  struct Case {
    const char* name;
    double distance0, distance1;
    int winner;
    bool overlap;
  };
  // Both folds reach vertex 4 in each case, yet the flag is expected only where fold 1 displaces
  // fold 0. This differs from collectFoldlets, where two foldlets on a vertex are enough.
  const Case cases[] = {
      {"fold 1 nearer", 0.5, 0.3, 1, true},
      {"fold 0 nearer", 0.3, 0.5, 0, false},
      {"equal distances", 0.4, 0.4, 0, false},
  };
  const Vec2 dirs[2] = {Vec2(1, 0), Vec2(0.6, 0.8)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setItems({1.0, 2.0}, {{{4, dirs[0]}}, {{4, dirs[1]}}}, {{0.5}, {0.25}}, {{c.distance0}, {c.distance1}});
    nearestFoldlets(patch);
    EXPECT_EQ(patch.foldDir[4], dirs[c.winner]);
    EXPECT_DOUBLE_EQ(patch.foldAngle[4], 0.5);  // both weights times angles are 0.5
    EXPECT_EQ(patch.foldletsOverlap, c.overlap);
    EXPECT_EQ(patch.foldDir[0], Vec2::Zero());
  }
}

//  6---7---8
//  | / H / |
//  3===4===5   fold 0 along 3-4-5, fold 1 along 1-4-7: vertex 4 is a crossing
//  | / H / |
//  0---1---2
TEST(FoldFieldSetup, FoldVerticesTakeTheTangentAndTheLaterFoldDecidesAtACrossing) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {{3, 4, 5}, {1, 4, 7}}, {0.8, -0.6});
  SheetPatch& patch = *sheet.patch;
  setFoldWidthAngle(patch, 0, 1.2, 0.8);
  setFoldWidthAngle(patch, 1, 1.2, -0.6);
  patch.foldDir[3] = Vec2(0.3, 0.3);  // overwritten by the set-up
  for (int nearest : {0, 1}) {
    SCOPED_TRACE(nearest);
    SheetParams params;
    params.NearestNeiFoldlet = nearest;
    params.trueFoldAngle = 0;  // the influence weights, not the band profile
    setupFoldField(patch, params, true);
    // Crossing vertex 4 is left out: it belongs to no single fold and so has no tangent of its own
    // to take.
    EXPECT_EQ(patch.foldVertices, (std::vector<int>{1, 3, 5, 7}));
    for (int v : {1, 3, 5, 7}) EXPECT_EQ(patch.foldDir[v], sheet.mesh->foldTangent(sheet.mesh->vertex_handle(v)));
    // Fold 0 runs horizontally, so its unit tangent is (1, 0) or (-1, 0). This shows that the
    // (0.3, 0.3) written earlier is gone.
    EXPECT_NEAR(std::abs(patch.foldDir[3].x()), 1, 1e-12);
    // The angle of a line vertex is its item's weight times its fold's angle.
    auto weightOf = [&](int fold, int v) {
      // Linear search through the fold's items. A missing vertex records a failure and yields 0,
      // so the remaining checks still run.
      for (size_t k = 0; k < patch.influenceItems[fold].size(); ++k)
        if (patch.influenceItems[fold][k].vertex == v) return patch.influenceWeights[fold][k];
      ADD_FAILURE() << "vertex " << v << " is not an item of fold " << fold;
      return 0.0;
    };
    EXPECT_DOUBLE_EQ(patch.foldAngle[3], weightOf(0, 3) * 0.8);
    EXPECT_DOUBLE_EQ(patch.foldAngle[7], weightOf(1, 7) * -0.6);
    EXPECT_DOUBLE_EQ(patch.foldAngle[4], weightOf(1, 4) * -0.6);
    // Guards the check above: if both folds gave the crossing the same angle, it could not tell
    // which one had decided.
    EXPECT_NE(weightOf(0, 4) * 0.8, weightOf(1, 4) * -0.6);
    // Every corner lies at distance 1 from both folds: two foldlets each, or a tie the lower id keeps.
    EXPECT_EQ(patch.foldletsOverlap, !nearest);
  }
}

TEST(FoldFieldSetup, NeighbourRefinementRunsOnlyWhereFoldletsOverlap) {
  ConsoleCapture capture;
  struct Case {
    const char* name;
    int optimise;
    std::vector<std::vector<int>> folds;
    bool refined;
  };
  const Case cases[] = {
      {"overlap, flag set", 1, {{3, 4, 5}, {1, 4, 7}}, true},
      {"overlap, flag clear", 0, {{3, 4, 5}, {1, 4, 7}}, false},
      {"no overlap, flag set", 1, {{3, 4, 5}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridSheet sheet(3, 3, c.folds, std::vector<double>(c.folds.size(), 0.5));
    SheetPatch& patch = *sheet.patch;
    for (int j = 0; j < static_cast<int>(c.folds.size()); ++j) setFoldWidthAngle(patch, j, 1.2, 0.5);
    SheetParams params;
    params.NeiFoldletOpti = c.optimise;
    setupFoldField(patch, params, true);
    // The optimiser marks the vertices it works on, so any active vertex is the sign that
    // refinement ran.
    const bool anyActive = std::count(patch.activeVertices.begin(), patch.activeVertices.end(), true) > 0;
    EXPECT_EQ(anyActive, c.refined);
  }
}

// A fold's width is a factor times the mesh's widthAnisoLength, whereas its angle is stored as
// given. The factor is also recorded per fold in foldWidthFactors.
TEST(FoldWidthAngle, SetsWidthAndAngleOnTheFoldsVerticesOnly) {
  ConsoleCapture capture;
  GridSheet sheet(3, 3, {{3, 4, 5}, {1, 4, 7}}, {0.1, 0.2});
  SheetPatch& patch = *sheet.patch;
  const CSheetMesh& mesh = *sheet.mesh;
  const double base = mesh.widthAnisoLength;
  setFoldWidthAngle(patch, 0, 0.5, 1.5);
  EXPECT_DOUBLE_EQ(patch.foldWidth[3], base * 0.5);
  EXPECT_DOUBLE_EQ(patch.foldAngle[5], 1.5);
  EXPECT_DOUBLE_EQ(patch.foldWidth[1], base) << "fold 1 untouched";
  EXPECT_DOUBLE_EQ(patch.foldWidth[4], base) << "the crossing belongs to no single fold";
  EXPECT_DOUBLE_EQ(mesh.foldWidthFactors[0], 0.5);
  // The setter for one fold changes vertex angles but leaves the per-fold foldAngles alone. The
  // setter for selected folds updates both, as the last check shows.
  EXPECT_EQ(patch.foldAngles, (std::vector<double>{0.1, 0.2}));

  setFoldWidthAngle(patch, 0, 0.0, 1.5);
  EXPECT_DOUBLE_EQ(patch.foldWidth[3], 1e-6) << "raised to the smallest width";
  setFoldWidthAngle(patch, 7, 0.5, 1.0);  // no such fold in the mesh: nothing to do, no crash
  EXPECT_EQ(mesh.foldWidthFactors.size(), 2u);

  setSelectedFoldsWidthAngle(patch, 0.25, -1.0);  // nothing selected
  EXPECT_DOUBLE_EQ(patch.foldAngle[1], 0);
  // The mesh has no fold 9. It must be passed over without keeping fold 1 from being set.
  patch.selectedFolds = {1, 9};
  setSelectedFoldsWidthAngle(patch, 0.25, -1.0);
  for (int v : {1, 7}) {
    EXPECT_DOUBLE_EQ(patch.foldWidth[v], base * 0.25);
    EXPECT_DOUBLE_EQ(patch.foldAngle[v], -1.0);
  }
  EXPECT_DOUBLE_EQ(patch.foldAngle[3], 1.5);
  EXPECT_DOUBLE_EQ(mesh.foldWidthFactors[1], 0.25);
  EXPECT_EQ(patch.foldAngles, (std::vector<double>{0.1, -1.0}));
}

//  8---9--10--11
//  | / | / | / |
//  4===5===6===7   fold 0 along 4-5-6-7
//  | / | / | / |
//  0---1---2---3
TEST(NeighbourFoldlets, GradientAgreesWithCentralDifferencesAndHoldsFoldVertices) {
  ConsoleCapture capture;
  GridSheet sheet(4, 3, {{4, 5, 6, 7}}, {1.0});
  SheetPatch& patch = *sheet.patch;
  const int n = 12;
  patch.activeVertices.assign(n, true);
  // One free vertex is switched off, so the test also covers inactive entries, whose gradient must
  // stay zero.
  patch.activeVertices[11] = false;
  std::mt19937 random(7);
  // Direction angles stay well inside (0, pi), away from the wrap where a difference quotient
  // would straddle a jump.
  std::uniform_real_distribution<double> theta(0.2, 2.9), phi(-1.5, 1.5);
  std::vector<double> x(2 * n);
  for (int i = 0; i < n; ++i) {
    // Two unknowns per vertex: the direction angle at 2i and the fold angle at 2i + 1.
    x[2 * i] = theta(random);
    x[2 * i + 1] = phi(random);
  }
  std::vector<double> g(2 * n, 0.0), scratch(2 * n, 0.0);
  neighbourFoldletEnergy(patch, x.data(), g.data());
  const double h = 1e-6;
  for (int k = 0; k < 2 * n; ++k) {
    SCOPED_TRACE(k);
    const int v = k / 2;
    const bool free = sheet.mesh->vertexFoldId(sheet.mesh->vertex_handle(v)) == -1;
    // Vertices 4 to 7 lie on the fold and 11 is inactive, so their gradient must be exactly zero
    // even where the energy depends on them. That leaves 7 vertices, or 14 components, for the
    // numeric comparison.
    if (!free || v == 11) {
      EXPECT_EQ(g[k], 0);
      continue;
    }
    std::vector<double> plus = x, minus = x;
    plus[k] += h;
    minus[k] -= h;
    // The energy function always takes a gradient buffer; scratch receives it here and is not
    // read.
    const double numeric = (neighbourFoldletEnergy(patch, plus.data(), scratch.data()) -
                            neighbourFoldletEnergy(patch, minus.data(), scratch.data())) /
                           (2 * h);
    // The tolerance is absolute for derivatives up to 1 and relative beyond that.
    EXPECT_NEAR(g[k], numeric, 1e-6 * std::max(1.0, std::abs(numeric)));
  }
}

TEST(NeighbourFoldlets, OptimisationLowersTheEnergyAndKeepsFoldVertices) {
  ConsoleCapture capture;
  GridSheet sheet(4, 3, {{4, 5, 6, 7}}, {1.0});
  SheetPatch& patch = *sheet.patch;
  std::mt19937 random(3);
  // Between 0.2 and 1.3 both cosine and sine are well above zero, so no free vertex is left out
  // for a zero component.
  std::uniform_real_distribution<double> angle(0.2, 1.3);
  for (int v = 0; v < 12; ++v) {
    const double a = angle(random);
    if (sheet.mesh->vertexFoldId(sheet.mesh->vertex_handle(v)) == -1) patch.foldDir[v] = Vec2(std::cos(a), std::sin(a));
    patch.foldAngle[v] = 0.5 + 0.1 * v;
  }
  patch.foldDir[4] = Vec2(0.8, 0.6);  // a fold vertex with a tilted direction takes part but stays
  const std::vector<Vec2> dirBefore = patch.foldDir;
  const std::vector<double> angleBefore = patch.foldAngle;
  // Packs the patch's present field into the unknowns and evaluates it. It relies on
  // activeVertices as the optimiser left them, so it can be called only after a run.
  auto energy = [&] {
    std::vector<double> x(24, 0.0), g(24, 0.0);
    for (int v = 0; v < 12; ++v)
      if (patch.activeVertices[v]) {
        x[2 * v] = foldletDirAngle(patch.foldDir[v]);
        x[2 * v + 1] = patch.foldAngle[v];
      }
    return neighbourFoldletEnergy(patch, x.data(), g.data());
  };
  SheetParams params;
  optimizeNeighbourFoldlets(patch, params);
  EXPECT_TRUE(patch.activeVertices[4]);
  EXPECT_FALSE(patch.activeVertices[5]) << "(1, 0) has a zero component";
  const double after = energy();
  // Puts the starting field back so its energy is measured over the same active vertices as the
  // optimised one. The second run then starts from the same field.
  patch.foldDir = dirBefore;
  patch.foldAngle = angleBefore;
  EXPECT_LT(after, energy());
  optimizeNeighbourFoldlets(patch, params);
  // Vertex 4 takes part in the optimisation, so round-off is allowed; inactive vertex 5 must come
  // back bit for bit.
  EXPECT_NEAR(directionError(patch.foldDir[4], Vec2(0.8, 0.6)), 0, 1e-12);
  EXPECT_NEAR(patch.foldAngle[4], angleBefore[4], 1e-12);
  EXPECT_EQ(patch.foldDir[5], dirBefore[5]);
  EXPECT_EQ(patch.foldAngle[5], angleBefore[5]);
}

}  // namespace
}  // namespace corvane
