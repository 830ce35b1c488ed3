#include "analysis/streamlines.h"

#include <gtest/gtest.h>

#include <set>

#include "analysis/field_sampling.h"
#include "fold/grid_sheet.h"
#include "params/render_options.h"

namespace corvane {
namespace {

using testing::GridSheet;

//   (0,5) +--+--+ ... +--+ (10,5)
//         | /| /|     | /|      11 x 6 grid points, unit spacing; seed vertex (3, 2)
//   (0,0) +--+--+ ... +--+ (10,0)
constexpr int kColumns = 11, kRows = 6, kSeed = 2 * kColumns + 3;

// Every vertex's fold direction `direction`, flipped on about a third of them with alternateSigns.
void uniformField(SheetPatch& patch, const Vec2& direction, bool alternateSigns) {
  for (size_t v = 0; v < patch.foldDir.size(); ++v)
    patch.foldDir[v] = alternateSigns && (v * 7) % 3 == 1 ? Vec2(-direction) : direction;
}

RenderOptions pickedSeedsOnly() {
  RenderOptions options;
  options.seedRatio = 0;
  return options;
}

struct UniformCase {
  const char* name;
  Vec2 direction;
  bool alternateSigns;  // fold directions are unoriented: a flipped corner is the same fold
};

// A uniform field traces straight lines along it, one mesh edge per step, to the sheet border.
TEST(Streamlines, UniformFieldsGiveStraightLinesEndingAtTheBorder) {
  const std::vector<UniformCase> cases = {
      {"along u", Vec2(1, 0), false},
      {"along u, signs mixed", Vec2(1, 0), true},
      {"along v", Vec2(0, 1), false},
      {"against v, signs mixed", Vec2(0, -1), true},
  };
  for (const UniformCase& c : cases) {
    SCOPED_TRACE(c.name);
    GridSheet sheet(kColumns, kRows, {});
    SheetPatch& patch = *sheet.patch;
    uniformField(patch, c.direction, c.alternateSigns);
    patch.foldDir[kSeed] = c.direction;
    patch.pickedSeeds = {kSeed};
    generateStreamlines(patch, pickedSeedsOnly());
    ASSERT_EQ(patch.streamlines.size(), 2u);
    const double h = sheet.mesh->reso;
    ASSERT_GT(h, 0);
    const Vec2 seed(3, 2);
    for (int backward = 0; backward < 2; ++backward) {
      const Streamline& line = patch.streamlines[backward];
      const Vec2 along = backward ? Vec2(-c.direction) : c.direction;
      ASSERT_GE(line.points.size(), 2u);
      ASSERT_EQ(line.faces.size(), line.points.size());
      ASSERT_EQ(line.weights.size(), line.points.size());
      for (size_t k = 0; k < line.points.size(); ++k) {
        EXPECT_LT((line.points[k] - (seed + double(k) * h * along)).norm(), 1e-9) << k;
        // Each point lies in its face at its weights.
        const auto corners = faceCorners(*sheet.mesh, line.faces[k]);
        Vec2 rebuilt = Vec2::Zero();
        for (int i = 0; i < 3; ++i)
          rebuilt += line.weights[k][i] * sheet.mesh->uv(sheet.mesh->vertex_handle(corners[i]));
        EXPECT_LT((rebuilt - line.points[k]).norm(), 1e-9) << k;
      }
      // The last point is within one step of the border the line runs into.
      const Vec2 last = line.points.back();
      const double toBorder = along.dot(Vec2(along.x() > 0 ? 10 : 0, along.y() > 0 ? 5 : 0) - last);
      EXPECT_GE(toBorder, -1e-9);
      EXPECT_LT(toBorder, h);
    }
    EXPECT_TRUE(patch.pickedSeeds.empty());
  }
}

TEST(Streamlines, WithoutSeedRatioAndPicksNothingIsTraced) {
  GridSheet sheet(kColumns, kRows, {});
  uniformField(*sheet.patch, Vec2(1, 0), false);
  sheet.patch->streamlines.resize(3);  // from an earlier run
  generateStreamlines(*sheet.patch, pickedSeedsOnly());
  EXPECT_TRUE(sheet.patch->streamlines.empty());
}

TEST(Streamlines, SeedRatioDrawsDistinctRandomSeedsUpToHalfTheVertices) {
  const int vertices = kColumns * kRows;
  for (const auto& [ratio, seeds] : std::vector<std::pair<int, int>>{{3, 3}, {20, 20}, {1000, vertices / 2}}) {
    SCOPED_TRACE(ratio);
    GridSheet sheet(kColumns, kRows, {});
    uniformField(*sheet.patch, Vec2(1, 0), false);
    sheet.patch->pickedSeeds = {1, 2};
    sheet.patch->streamlinesValid = true;
    RenderOptions options;
    options.seedRatio = ratio;
    generateStreamlines(*sheet.patch, options);
    ASSERT_EQ(sheet.patch->streamlines.size(), size_t(2 * seeds));
    std::set<std::pair<double, double>> starts;
    for (size_t s = 0; s < sheet.patch->streamlines.size(); s += 2) {
      const Vec2 a = sheet.patch->streamlines[s].points.front(), b = sheet.patch->streamlines[s + 1].points.front();
      EXPECT_EQ(a, b);  // forward and backward start at the same seed
      starts.insert({a.x(), a.y()});
    }
    EXPECT_EQ(starts.size(), size_t(seeds));
    EXPECT_TRUE(sheet.patch->pickedSeeds.empty());
    EXPECT_TRUE(sheet.patch->streamlinesValid);  // the LIC image stays that of the current field
  }
}

// Picks left over from another mesh name no vertex here; a seed where the field vanishes does not
// repeat its point up to the step limit.
TEST(Streamlines, StalePicksAreSkippedAndAVanishingFieldStops) {
  GridSheet sheet(kColumns, kRows, {});
  sheet.patch->pickedSeeds = {-1, kSeed, kColumns * kRows};
  generateStreamlines(*sheet.patch, pickedSeedsOnly());
  ASSERT_EQ(sheet.patch->streamlines.size(), 2u);
  for (const Streamline& line : sheet.patch->streamlines) EXPECT_EQ(line.points.size(), 1u);
}

}  // namespace
}  // namespace corvane
