#include "fold/fold_meet_angles.h"

#include <gtest/gtest.h>

#include <vector>

#include "grid_sheet.h"

namespace corvane {
namespace {

using testing::GridSheet;

// The groups on 7 x 7 grids (point (c, r) numbered 7r + c), whose crossing vertices are visited
// in that order.
TEST(MeetingFoldGroups, JoinEveryFoldReachedThroughCrossings) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> folds;
    std::vector<std::vector<int>> groups;
  };
  const Case cases[] = {
      //  . 2 . . . 0 .   fold 0 up column 5, fold 1 along row 1 from column 4 (crossing 0 at
      //  3=+=========+=  point 12), fold 2 up column 1, fold 3 along row 3 (crossing 2 at 22, then
      //  . | . . 1=+=1   0 at 26): the pairs {0, 1} and {2, 3} join at the last crossing
      {"two pairs joined at a later crossing",
       {{5, 12, 19, 26, 33, 40, 47}, {11, 12, 13}, {1, 8, 15, 22, 29, 36, 43}, {21, 22, 23, 24, 25, 26, 27}},
       {{0, 1, 2, 3}}},
      //  pairs crossing at 8 and at 40, a fold up column 3 between them crossing neither
      {"two pairs apart and a lone fold",
       {{1, 8, 15}, {7, 8, 9}, {33, 40, 47}, {39, 40, 41}, {3, 10, 17, 24, 31, 38, 45}},
       {{0, 1}, {2, 3}}},
      {"parallel folds", {{1, 8, 15, 22, 29, 36, 43}, {5, 12, 19, 26, 33, 40, 47}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridSheet sheet(7, 7, c.folds);
    EXPECT_EQ(meetingFoldGroups(*sheet.mesh, static_cast<int>(c.folds.size())), c.groups);
  }
}

}  // namespace
}  // namespace corvane
