#include "view/picking.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/camera_matrices.h"
#include "view/flat_sheet.h"

namespace corvane {
namespace {

using testing::designPointUnder;
using testing::flatGridSheet;
using testing::FlatSheet;
using testing::insideMargin;
using testing::patternPixelsPerUnit;
using testing::pointerOver;
using testing::triangleDistance;

using testing::kHeight;
using testing::kWidth;

ViewCamera patternCamera(Vec2 pan = Vec2::Zero(), int wheelNotches = 0) {
  ViewCamera c;
  setupPatternCamera(c);
  resizeCamera(c, kWidth, kHeight);
  c.translation = Eigen::Vector3f(static_cast<float>(pan.x()), static_cast<float>(pan.y()), 0);
  for (int k = 0; k < std::abs(wheelNotches); ++k) c.WheelStep(wheelNotches);
  applyCamera(c, kWidth, kHeight, SceneBox());
  return c;
}

// 4 x 2 unit cells over [-2, 2] x [-1, 1], interior points moved off the grid.
FlatSheet patternSheet() { return flatGridSheet(4, 2, 1.0, Vec2(-2, -1), true); }

TEST(Picking, TheFixtureIsAProperTriangulation) {
  const FlatSheet sheet = patternSheet();
  ASSERT_EQ(sheet.mesh->n_faces(), sheet.faces.size());
  for (const auto& f : sheet.faces) {
    const Vec2 e1 = sheet.uv[f[1]] - sheet.uv[f[0]], e2 = sheet.uv[f[2]] - sheet.uv[f[0]];
    EXPECT_GT(e1.x() * e2.y() - e1.y() * e2.x(), 0.1);  // counter-clockwise, not thin
  }
}

TEST(Picking, FaceUnderThePointerIsTheTriangleThatHoldsItsDesignPoint) {
  // Every 16th pixel of the left half: where the pointer's design point lies well inside one
  // triangle, that triangle is picked; where it lies well off the sheet, nothing is. "Well" is
  // 2.5 pixels, more than the reach of the 3 x 3 pick square (1.5 sqrt 2).
  struct Case {
    const char* name;
    Vec2 pan;
    int wheelNotches;
  };
  const Case cases[] = {{"untouched", Vec2::Zero(), 0},
                        {"panned", Vec2(1.25, -0.5), 0},
                        {"zoomed out", Vec2::Zero(), -4},
                        {"panned and zoomed in", Vec2(-0.5, 0.75), 3}};
  const FlatSheet sheet = patternSheet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewCamera camera = patternCamera(c.pan, c.wheelNotches);
    const double zoom = camera.rotation(0, 0);
    const double margin = 2.5 / (patternPixelsPerUnit(kHeight) * zoom);
    int inside = 0, outside = 0;
    for (int y = 5; y < kHeight; y += 16)
      for (int x = 3; x < kWidth / 2; x += 16) {
        const Vec2 p = designPointUnder(x, y, kWidth, kHeight, c.pan, zoom);
        int holder = -1;
        double distance = INFINITY;
        for (size_t f = 0; f < sheet.faces.size(); ++f) {
          const auto& t = sheet.faces[f];
          if (insideMargin(p, sheet.uv[t[0]], sheet.uv[t[1]], sheet.uv[t[2]]) > margin) holder = static_cast<int>(f);
          distance = std::min(distance, triangleDistance(p, sheet.uv[t[0]], sheet.uv[t[1]], sheet.uv[t[2]]));
        }
        if (holder >= 0) {
          ++inside;
          ASSERT_EQ(pickFace(*sheet.mesh, camera, x, y), holder) << "pointer " << x << ", " << y;
        } else if (distance > margin) {
          ++outside;
          ASSERT_EQ(pickFace(*sheet.mesh, camera, x, y), -1) << "pointer " << x << ", " << y;
        }
      }
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 50);
  }
}

TEST(Picking, ThePickSquareReachesPastTheSheetsBorder) {
  // The left border u = -2 at v = -0.5 belongs to face 1 only. A pointer whose 3 x 3 square still
  // reaches the border picks it; one pixel further out picks nothing.
  const FlatSheet sheet = patternSheet();
  const ViewCamera camera = patternCamera();
  const Vec2 border = pointerOver(Vec2(-2, -0.5), kWidth, kHeight);
  const int y = static_cast<int>(std::lround(border.y()));
  const int reaching = static_cast<int>(std::ceil(border.x() - kPickRegionPixels / 2));
  ASSERT_LT(reaching, border.x());
  EXPECT_EQ(pickFace(*sheet.mesh, camera, reaching, y), 1);
  EXPECT_EQ(pickFace(*sheet.mesh, camera, reaching - 1, y), -1);
}

TEST(Picking, TheFaceNearerTheEyeWinsOverTheLowerIndex) {
  // Tilting the pattern camera about x puts one side of the edge v = 0 nearer the eye. Under the
  // pointer on that edge, faces 5 (below) and 12 (above) both touch the pick square.
  //    12: (0,0) (1,0) (1,1)
  //   -----------*------------  v = 0, pointer at u = 0.5
  //     5: (0,-1) (1,0) (0,0)
  const FlatSheet sheet = flatGridSheet(4, 2, 1.0, Vec2(-2, -1));
  const Vec2 pointer = pointerOver(Vec2(0.5, 0), kWidth, kHeight);
  ASSERT_EQ(pointer.y(), kHeight / 2);
  struct Case {
    float degrees;
    int expected;
  };
  for (const Case& c : {Case{60, 12}, Case{-60, 5}, Case{0, 5}}) {
    SCOPED_TRACE(c.degrees);
    ViewCamera camera = patternCamera();
    camera.rotation.topLeftCorner<3, 3>() =
        Eigen::AngleAxisf(c.degrees * 3.14159265f / 180, Eigen::Vector3f::UnitX()).toRotationMatrix();
    applyCamera(camera, kWidth, kHeight, SceneBox());
    EXPECT_EQ(pickFace(*sheet.mesh, camera, static_cast<int>(std::lround(pointer.x())), kHeight / 2), c.expected);
  }
}

TEST(Picking, ManyFacesUnderThePointerStillGiveOne) {
  // 50 x 50 cells of 0.001 units: the whole sheet is about 5 pixels wide, and the pick square
  // touches hundreds of faces (more than a 1024-entry selection buffer holds).
  const FlatSheet sheet = flatGridSheet(50, 50, 0.001, Vec2(-0.025, -0.025));
  const ViewCamera camera = patternCamera();
  const Vec2 pointer = pointerOver(Vec2::Zero(), kWidth, kHeight);
  const int x = static_cast<int>(std::lround(pointer.x())), y = static_cast<int>(std::lround(pointer.y()));
  const Vec2 p = designPointUnder(x, y, kWidth, kHeight);
  const double onePixel = 1 / patternPixelsPerUnit(kHeight);
  int touching = 0;
  for (const auto& t : sheet.faces)
    if (triangleDistance(p, sheet.uv[t[0]], sheet.uv[t[1]], sheet.uv[t[2]]) < onePixel) ++touching;
  ASSERT_GT(touching, 256);
  const int face = pickFace(*sheet.mesh, camera, x, y);
  ASSERT_GE(face, 0);
  const auto& t = sheet.faces[face];
  EXPECT_LT(triangleDistance(p, sheet.uv[t[0]], sheet.uv[t[1]], sheet.uv[t[2]]), 2.2 * onePixel);
}

TEST(Picking, NothingIsPickedThroughAnEmptyViewport) {
  const FlatSheet sheet = patternSheet();
  ViewCamera camera;
  setupPatternCamera(camera);
  applyCamera(camera, 0, 0, SceneBox());
  EXPECT_EQ(pickFace(*sheet.mesh, camera, 0, 0), -1);
  EXPECT_EQ(pickFace(CSheetMesh(), patternCamera(), 300, 400), -1);
}

TEST(Picking, NearestCornerOfAFace) {
  const FlatSheet sheet = patternSheet();
  const ViewCamera camera = patternCamera(Vec2(0.3, -0.2), 2);
  const double zoom = camera.rotation(0, 0);
  const Vec2 offsets[] = {Vec2(3, -2), Vec2(-4, 0), Vec2(0, 5)};
  for (int face : {0, 6, 9, 15}) {
    for (int corner = 0; corner < 3; ++corner) {
      const int vertex = sheet.faces[face][corner];
      SCOPED_TRACE(::testing::Message() << "face " << face << " vertex " << vertex);
      const Vec2 pointer = pointerOver(sheet.uv[vertex], kWidth, kHeight, Vec2(0.3, -0.2), zoom) + offsets[corner];
      EXPECT_EQ(nearestFaceCorner(*sheet.mesh, face, camera, static_cast<int>(std::lround(pointer.x())),
                                  static_cast<int>(std::lround(pointer.y()))),
                vertex);
    }
  }
  EXPECT_EQ(nearestFaceCorner(*sheet.mesh, -1, camera, 300, 400), -1);
  EXPECT_EQ(nearestFaceCorner(*sheet.mesh, 16, camera, 300, 400), -1);
}

}  // namespace
}  // namespace corvane
