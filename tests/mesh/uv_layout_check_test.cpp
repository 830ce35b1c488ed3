#include "mesh/uv_layout_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/sheet_mesh.h"

namespace corvane {
namespace {

using VH = OpenMesh::VertexHandle;

//   3-------2
//   |     / |      two good triangles (0, 1, 2), (0, 2, 3) of the unit square, and a sliver
//   |   /   |      (1, 4, 2) beside the right side whose apex 4 lies `gap` right of it
//   0-------1 4
CSheetMesh squareWithSliver(double scale, double gap) {
  CSheetMesh mesh;
  const Vec2 uv[] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1 + gap, 0.5)};
  for (const Vec2& p : uv) mesh.setUv(mesh.addSheetVertex(Vec3(p.x(), p.y(), 0)), scale * p);
  mesh.addSheetFace({VH(0), VH(1), VH(2)});
  mesh.addSheetFace({VH(0), VH(2), VH(3)});
  mesh.addSheetFace({VH(1), VH(4), VH(2)});
  return mesh;
}

TEST(UvLayoutCheck, ZeroAreaIsMeasuredAgainstTheLayoutsOwnSize) {
  const std::vector<char> allTextured(5, 1);
  for (const double scale : {1e-8, 1.0, 1e8}) {
    SCOPED_TRACE(scale);
    // Sliver area gap / 2 against a squared box diagonal of about 2.
    for (const auto& [gap, usable] : {std::pair{0.0, false}, std::pair{1e-11, false}, std::pair{1e-8, true}}) {
      SCOPED_TRACE(gap);
      const UvLayoutCheck check = checkUvLayout(squareWithSliver(scale, gap), allTextured);
      EXPECT_EQ(check.faces, 3);
      EXPECT_EQ(check.untextured, 0);
      EXPECT_EQ(check.zeroArea, usable ? 0 : 1);
      EXPECT_EQ(check.usable, (std::vector<char>{1, 1, usable}));
      EXPECT_EQ(check.usableCount(), usable ? 3 : 2);
    }
  }
}

TEST(UvLayoutCheck, FacesWithACornerNoTextureLineReachedAreNotUsable) {
  // Vertex 4 without "vt": the sliver goes, whatever its area; so does a missing flag list entry.
  for (const std::vector<char>& textured : {std::vector<char>{1, 1, 1, 1, 0}, std::vector<char>{1, 1, 1, 1}}) {
    const UvLayoutCheck check = checkUvLayout(squareWithSliver(1, 0.5), textured);
    EXPECT_EQ(check.untextured, 1);
    EXPECT_EQ(check.zeroArea, 0);
    EXPECT_EQ(check.usable, (std::vector<char>{1, 1, 0}));
  }
}

TEST(UvLayoutCheck, CountsTexturedVerticesWhoseUvIsNotFinite) {
  CSheetMesh mesh = squareWithSliver(1, 0.5);
  mesh.setUv(VH(4), Vec2(INFINITY, 0.5));
  mesh.setUv(VH(3), Vec2(0, NAN));
  const UvLayoutCheck check = checkUvLayout(mesh, {1, 1, 1, 0, 1});
  EXPECT_EQ(check.textured, 4);
  EXPECT_EQ(check.nonFiniteUv, 1);  // vertex 3 has no "vt": its uv is nobody's
  EXPECT_EQ(check.usable, (std::vector<char>{1, 0, 0}));
}

}  // namespace
}  // namespace corvane
