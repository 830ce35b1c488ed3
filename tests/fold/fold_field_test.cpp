/*
 * Checks how fold directions and fold angles spread from a fold line to the rest of a small sheet.
 * Directions come first, by copying from the nearest fold vertex and then smoothing an energy
 * whose gradient is tested on its own. The direction, width and pattern length at the vertices
 * then shape elliptical Gaussian stencils, and the diffusion passes average the angles over those
 * stencils. The stencil has to be built before diffusing, and the later tests set directions by
 * hand so that they depend on that half alone.
 */
#include "fold/fold_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "fold/angle_diffusion.h"
#include "fold/direction_field.h"
#include "fold/grid_sheet.h"
#include "fold/rep_vec_field.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::GridSheet;

TEST(Gaussian2d, RegularAndDegenerateSigmas) {
  struct Case {
    const char* name;
    double x1, m1, s1, x2, m2, s2, expected;
  };
  // Each factor is exp(-0.5 ((x - m) / s)^2); the first row has offsets of 1 and 0.5 sigmas,
  // giving 1 + 0.25 in the exponent. A sigma as small as 1e-6 counts as a spike instead: its
  // factor is 1 at the mean and 0 away from it, which avoids dividing by zero. The x2 hit is 5e-7
  // off its mean and still contributes a full 1.
  const Case cases[] = {
      {"both regular", 1, 0, 1, 2, 1, 2, std::exp(-0.5 * (1 + 0.25))},
      {"at the mean", 3, 3, 0.5, -1, -1, 4, 1},
      {"spike on x1, hit", 2, 2, 0, 1, 0, 2, std::exp(-0.5 * 0.25)},
      {"spike on x1, missed", 2.1, 2, 1e-7, 0, 0, 2, 0},
      {"spike on x2, hit", 1, 0, 1, 5, 5 + 5e-7, 1e-6, std::exp(-0.5)},
      {"spike on x2, missed", 0, 0, 1, 5, 6, 0, 0},
      {"both spikes, hit", 0, 0, 0, 1, 1, 0, 1},
      {"both spikes, x2 missed", 0, 0, 0, 1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(gaussian2d(c.x1, c.m1, c.s1, c.x2, c.m2, c.s2), c.expected, 1e-15);
  }
}

//  10--11--12--13--14
//   | / | / | / | / |
//   5===6===7===8===9    fold 0 along 5-6-7-8-9, tangent (1, 0)
//   | / | / | / | / |
//   0---1---2---3---4
struct StraightFold : ::testing::Test {
  ConsoleCapture capture;
  // Members initialise in declaration order: the capture exists before the sheet is built, and the
  // two references below need the sheet to exist already.
  GridSheet sheet{5, 3, {{5, 6, 7, 8, 9}}, {1.0}};
  SheetPatch& patch = *sheet.patch;
  CSheetMesh& mesh = *sheet.mesh;
  bool isFree(int v) const { return mesh.vertexFoldId(mesh.vertex_handle(v)) == -1; }
};

// The fold tangent is (1, 0) but the resulting direction is (-1, 0), so the sign is part of what
// is checked. The stale 2.5 must not leak into the result.
TEST_F(StraightFold, DefaultFieldPointsAlongMinusUEverywhere) {
  ASSERT_NEAR(mesh.foldTangent(mesh.vertex_handle(7)).x(), 1, 1e-12);
  patch.dirAngleField.assign(15, 2.5);  // stale values from an earlier run
  calcFoldField(patch, SheetParams{});
  for (int v = 0; v < 15; ++v) {
    SCOPED_TRACE(v);
    EXPECT_NEAR(patch.foldDir[v].x(), -1, 1e-12);
    EXPECT_NEAR(patch.foldDir[v].y(), 0, 1e-12);
  }
  EXPECT_EQ(patch.foldVertices, (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_FALSE(patch.streamlinesValid);
}

TEST_F(StraightFold, DoubledAngleFieldAlsoFollowsTheFold) {
  SheetParams params;
  params.RepVecField = 1;
  calcFoldField(patch, params);
  for (int v = 0; v < 15; ++v) {
    SCOPED_TRACE(v);
    // Only the line is checked, not its sign: angles a and a + pi are equal once doubled.
    EXPECT_NEAR(patch.foldDir[v].norm(), 1, 1e-12);
    EXPECT_NEAR(patch.foldDir[v].y(), 0, 1e-12);
  }
}

TEST_F(StraightFold, PropagationCopiesTheNearestFoldAngle) {
  // Vertex 0 touches both 5 and 6, whose angles now differ, so its value shows which one reached
  // it first. The angle is expected as 3 pi / 2, not as -pi / 2.
  mesh.foldTangent(mesh.vertex_handle(5)) = Vec2(0, -1);  // angle 3 pi / 2
  propagateDirections(patch);
  EXPECT_NEAR(patch.dirAngleField[5], 1.5 * M_PI, 1e-12);
  EXPECT_NEAR(patch.dirAngleField[0], 1.5 * M_PI, 1e-12) << "reached from 5 first";
  EXPECT_NEAR(patch.dirAngleField[14], 0, 1e-12);
  EXPECT_NEAR(patch.dirAngleField[7], 0, 1e-12);
}

TEST_F(StraightFold, WeightedEnergyIsAHundredTimesStifferAtFoldVertices) {
  std::vector<double> x(15, 0.0);
  x[2] = 0.3;                  // free vertex 2 touches fold vertices 7 and 8 and free vertices 1 and 3
  propagateDirections(patch);  // lists the fold vertices
  auto gradient = [&](bool uniform) {
    std::vector<double> g(15, 0.0);
    directionFieldEnergy(patch, uniform, x.data(), g.data());
    return g;
  };
  const std::vector<double> uniform = gradient(true), weighted = gradient(false);
  // An edge contributes the sine of twice the angle difference, here sin(2 * 0.3). Vertex 2 has
  // four such edges: two to free vertices at weight 1 and two to fold vertices at weight 100, so
  // the factor grows from 4 to 202.
  const double s = std::sin(0.6);
  EXPECT_NEAR(uniform[2], 4 * s, 1e-12);
  EXPECT_NEAR(weighted[2], (2 + 2 * 100) * s, 1e-12);
  EXPECT_NEAR(weighted[1], -s, 1e-12) << "free-free edge keeps weight 1";
  EXPECT_EQ(weighted[7], 0) << "fold vertices are held";
  EXPECT_EQ(weighted[8], 0);

  // Central differences at a generic point, free vertices only.
  for (int v = 0; v < 15; ++v) x[v] = 0.37 * v - 0.1 * v * v;
  const std::vector<double> g = gradient(false);
  std::vector<double> scratch(15);
  for (int v = 0; v < 15; ++v) {
    // The gradient at a fold vertex is forced to zero although the energy does depend on its
    // angle, so a difference quotient would not match there.
    if (!isFree(v)) continue;
    std::vector<double> plus = x, minus = x;
    plus[v] += 1e-6;
    minus[v] -= 1e-6;
    const double numeric = (directionFieldEnergy(patch, false, plus.data(), scratch.data()) -
                            directionFieldEnergy(patch, false, minus.data(), scratch.data())) /
                           2e-6;
    EXPECT_NEAR(g[v], numeric, 1e-5 * std::max(1.0, std::abs(numeric))) << v;
  }
}

TEST_F(StraightFold, PointExactlyOnTheThreeSigmaEllipseIsLeftOut) {
  for (int v = 0; v < 15; ++v) {
    // Vertices 0 and 1 are one unit apart along the fold direction, and three sigma along it is 3
    // * (1.0 / 3) = 1, which puts the neighbour exactly on the boundary. Adding 1e-9 to the length
    // lets it in.
    patch.foldDir[v] = Vec2(1, 0);
    patch.foldWidth[v] = 1.0 / 3;  // three sigma across = 1
  }
  struct Case {
    const char* name;
    double patternAniso;
    bool rightNeighbourIn;
  };
  for (const Case& c : {Case{"on the ellipse", 1.0 / 3, false}, Case{"just inside", 1.0 / 3 + 1e-9, true}}) {
    SCOPED_TRACE(c.name);
    mesh.patternAnisoLength = c.patternAniso;
    buildDiffusionStencil(patch);
    const auto& list = patch.diffusionNeighbours[1];  // vertex 1 is covered by 0 only through its ellipse
    const bool listed = std::find(list.begin(), list.end(), 0) != list.end();
    EXPECT_EQ(listed, c.rightNeighbourIn);
    EXPECT_EQ(list.front(), 1);
    for (int v = 0; v < 15; ++v) {
      const auto& weights = patch.diffusionWeights[v];
      ASSERT_EQ(weights.size(), patch.diffusionNeighbours[v].size());
      // Weights summing to 1 make a pass a weighted average, so it cannot scale the angles up or
      // down.
      EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 1, 1e-12);
    }
  }
  // Nothing is left marked.
  EXPECT_EQ(std::count(patch.knownVertices.begin(), patch.knownVertices.end(), true), 0);
}

TEST_F(StraightFold, DiffusionPassesAndWhatTheyHold) {
  for (int v = 0; v < 15; ++v) {
    patch.foldDir[v] = Vec2(1, 0);
    patch.foldWidth[v] = 0.6;
    // The fold angles run from 1.5 to 1.9, so averaging them would show. The 0.7 at free vertices
    // is a leftover that diffusion must discard.
    patch.foldAngle[v] = isFree(v) ? 0.7 : 1.0 + 0.1 * v;
  }
  mesh.patternAnisoLength = 0.8;
  buildDiffusionStencil(patch);
  const std::vector<double> start = patch.foldAngle;
  struct Case {
    const char* name;
    int iterations, notSmooth;
  };
  for (const Case& c : {Case{"no pass", 0, 0}, Case{"one pass", 1, 0}, Case{"fifteen passes", 15, 0},
                        Case{"one pass, all vertices", 1, 1}}) {
    SCOPED_TRACE(c.name);
    // Diffusion overwrites the angles, so each case has to start from the saved ones.
    patch.foldAngle = start;
    SheetParams params;
    params.diffuseIter = c.iterations;
    params.diffuseNotSmooth = c.notSmooth;
    diffuseFoldAngles(patch, params);
    for (int v = 0; v < 15; ++v) {
      SCOPED_TRACE(v);
      if (c.iterations == 0) {
        // Free vertices are zeroed even when no pass runs.
        EXPECT_EQ(patch.foldAngle[v], isFree(v) ? 0.0 : start[v]);
      } else if (!isFree(v) && !c.notSmooth) {
        EXPECT_EQ(patch.foldAngle[v], start[v]);
      } else if (c.iterations == 1) {
        double expected = 0;  // one pass from the start with free vertices zeroed
        for (size_t k = 0; k < patch.diffusionNeighbours[v].size(); ++k) {
          const int i = patch.diffusionNeighbours[v][k];
          // The sum reads only starting values: a pass must not use angles it has already updated,
          // or the result would depend on vertex order.
          expected += patch.diffusionWeights[v][k] * (isFree(i) ? 0.0 : start[i]);
        }
        EXPECT_NEAR(patch.foldAngle[v], expected, 1e-12);
      }
    }
    if (c.notSmooth) EXPECT_NE(patch.foldAngle[7], start[7]);
  }
}

// Free vertices out of every fold's reach hold no direction: their ellipse would have no axes.
TEST_F(StraightFold, AVertexWithoutDirectionKeepsToItself) {
  for (int v = 0; v < 15; ++v) {
    patch.foldDir[v] = Vec2(1, 0);
    patch.foldWidth[v] = 0.6;
    patch.foldAngle[v] = isFree(v) ? 0.0 : 1.0;
  }
  const int lost = 2;  // a free vertex next to the fold
  // The zero direction cuts the vertex off both ways: its own list holds just itself, and no other
  // vertex lists it. Averaging only its own zero then leaves it at exactly 0 after three passes.
  patch.foldDir[lost] = Vec2::Zero();
  mesh.patternAnisoLength = 0.8;
  buildDiffusionStencil(patch);
  EXPECT_EQ(patch.diffusionNeighbours[lost], std::vector<int>{lost});
  for (int v = 0; v < 15; ++v) {
    if (v == lost) continue;
    const auto& list = patch.diffusionNeighbours[v];
    EXPECT_EQ(std::count(list.begin(), list.end(), lost), 0) << "vertex " << v;
  }
  SheetParams params;
  params.diffuseIter = 3;
  diffuseFoldAngles(patch, params);
  EXPECT_EQ(patch.foldAngle[lost], 0.0);
  EXPECT_GT(patch.foldAngle[1], 0.0);  // its neighbour with a direction still receives the fold's angle
}

}  // namespace
}  // namespace corvane
