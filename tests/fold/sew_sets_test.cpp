/*
 * Checks that sewing joins vertices into sets, first on bare index groups and then on a folded
 * mesh. The mergeSewGroups tests read its two lists: representative names the vertex a set is
 * joined to, and mode holds a vertex's tie to it, or -1 for the representative itself. The last
 * test pushes pairs onto the mesh, runs deformPatch and measures the distance between sewn points.
 */
#include "fold/sew_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "fold/deformation.h"
#include "fold/fold_width_angle.h"
#include "fold/variable_layout.h"
#include "grid_sheet.h"
#include "mesh/apply_base.h"
#include "sheet_checks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::GridSheet;

TEST(MergeSewGroups, ChainsAndCyclesMakeOneSetWhateverTheOrder) {
  const struct {
    const char* name;
    std::vector<SewGroup> groups;
  } cases[] = {
      {"chain, tail sewn again", {{{10, 5}, kFree}, {{3, 10}, kFree}}},
      {"chain, head sewn again", {{{3, 10}, kFree}, {{10, 5}, kFree}}},
      {"member of two groups", {{{10, 5}, kFree}, {{3, 5}, kFree}}},
      {"cycle", {{{3, 5}, kFree}, {{5, 10}, kFree}, {{10, 3}, kFree}}},
      {"one group of three", {{{5, 3, 10}, kFree}}},
  };
  // Each case joins 3, 5 and 10 and no other vertex, so the checks are shared. Which of the three
  // represents the set is left open: r is read back from vertex 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SewSets sets = mergeSewGroups(12, c.groups);
    const int r = sets.representative[3];
    EXPECT_EQ(sets.representative[5], r);
    EXPECT_EQ(sets.representative[10], r);
    EXPECT_EQ(sets.representative[r], r);
    EXPECT_EQ(sets.mode[r], -1);
    for (int v : {3, 5, 10})
      if (v != r) EXPECT_EQ(sets.mode[v], kFree) << v;
    for (int v : {0, 1, 11}) {
      EXPECT_EQ(sets.representative[v], v);
      EXPECT_EQ(sets.mode[v], -1);
    }
  }
}

// Vertex 2 is sewn to 1, not to 0, so its mode has to combine both ties. With two opposite
// normals, 1 faces against 0 and 2 against 1, so 2 faces the way 0 does.
TEST(MergeSewGroups, TiesAlongAChainCompose) {
  const struct {
    const char* name;
    int first, second, expected;
  } cases[] = {
      {"two opposite normals make equal ones", kOppoNormal, kOppoNormal, kSameNormal},
      {"same and opposite normal", kSameNormal, kOppoNormal, kOppoNormal},
      {"same frame and opposite normal", kSameFrame, kOppoNormal, kOppoNormal},
      {"same frames", kSameFrame, kSameFrame, kSameFrame},
      {"free wins", kSameFrame, kFree, kFree},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 0 - 1 - 2 sewn in two groups, the second group naming the chain's far end first.
    const SewSets sets = mergeSewGroups(3, {{{0, 1}, c.first}, {{2, 1}, c.second}});
    EXPECT_EQ(sets.representative[2], 0);
    EXPECT_EQ(sets.mode[1], c.first);
    EXPECT_EQ(sets.mode[2], c.expected);
  }
}

TEST(MergeSewGroups, MembersOutsideTheSheetAreSkipped) {
  // With 4 vertices the valid indices are 0 to 3: dropping 9 still ties 2 to 1, dropping -1 leaves
  // 3 alone, and the empty group ties nothing.
  const SewSets sets = mergeSewGroups(4, {{{1, 9, 2}, kFree}, {{-1, 3}, kFree}, {{}, kFree}});
  EXPECT_EQ(sets.representative, (std::vector<int>{0, 1, 1, 3}));
  EXPECT_EQ(sets.mode, (std::vector<int>{-1, -1, kFree, -1}));
}

//  A 5 x 5 grid folded 90 degrees up column 2; corners and border vertices sewn in chains and
//  cycles, the groups given in every order: each set ends at one point.
TEST(SewnSets, EveryMemberEndsAtOnePoint) {
  const std::vector<std::vector<SewPair>> layouts = {
      {{10, 5, kFree}, {3, 10, kFree}},
      {{0, 4, kFree}, {4, 24, kFree}, {24, 20, kFree}, {20, 0, kFree}},
      {{0, 4, kSameNormal}, {24, 4, kOppoNormal}, {20, 24, kSameFrame}},
      {{1, 21, kOppoNormal}, {21, 23, kOppoNormal}, {3, 1, kFree}},
  };
  for (size_t l = 0; l < layouts.size(); ++l) {
    std::vector<SewPair> pairs = layouts[l];
    std::vector<int> order(pairs.size());
    // next_permutation reaches every order only when it starts from the sorted one, hence the
    // ascending fill. The four layouts give 2 + 24 + 6 + 6 = 38 runs.
    std::iota(order.begin(), order.end(), 0);
    do {
      SCOPED_TRACE(::testing::Message() << "layout " << l << ", first pair " << order[0]);
      testing::ConsoleCapture capture;
      // deformPatch moves the mesh points, so each order starts from a new sheet.
      GridSheet sheet(5, 5, {{2, 7, 12, 17, 22}}, {1.5707963267948966});
      applyBase(*sheet.mesh);
      setFoldWidthAngle(*sheet.patch, 0, 0.2, 1.5707963267948966);
      for (int k : order) sheet.mesh->sewPairs.push_back(pairs[k]);
      deformPatch(*sheet.patch, testing::gridParams(), true);
      const CSheetMesh& mesh = *sheet.mesh;
      for (const SewPair& pair : pairs)
        EXPECT_LT((testing::point(mesh, pair.a) - testing::point(mesh, pair.b)).norm(), 1e-9)
            << pair.a << " and " << pair.b;
      // The pair distances say nothing of unsewn vertices, so the whole mesh is searched for NaN
      // and infinity.
      for (auto v : mesh.vertices()) EXPECT_TRUE(testing::point(mesh, v.idx()).allFinite());
      for (int column : sheet.patch->positionIndex) EXPECT_GE(column, 0);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

}  // namespace
}  // namespace corvane
