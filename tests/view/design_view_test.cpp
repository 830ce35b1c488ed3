#include "view/design_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "model/workbench.h"
#include "support/test_support.h"
#include "view/camera_projection.h"
#include "view/flat_sheet.h"
#include "view/headless_view.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::designPointUnder;
using testing::flatGridSheet;
using testing::FlatSheet;
using testing::patternPixelsPerUnit;
using testing::pointerOver;

using testing::kHeight;
using testing::kWidth;

// A workbench whose selected patch is a 4 x 2 grid sheet over [-2, 2] x [-1, 1] (see flat_sheet.h).
struct PatternFixture {
  // Declared before the view, which is given its address: members are built in this order and
  // destroyed in reverse, so the workbench outlives the view.
  Workbench workbench;
  // The flat positions and the vertex triples of the faces are kept here so that tests can check
  // picks without asking the mesh.
  std::vector<Vec2> uv;
  std::vector<std::array<int, 3>> faces;
  HeadlessView view{&workbench, kWidth, kHeight};

  // The view already exists when the sheet is added, so picks have to look up the patch through
  // the workbench when they are called. selectedPatch is an index into meshes, and 0 is the sheet
  // just pushed.
  PatternFixture() {
    FlatSheet sheet = flatGridSheet(4, 2, 1.0, Vec2(-2, -1), true);
    uv = sheet.uv;
    faces = sheet.faces;
    workbench.scene->meshes.push_back(std::move(sheet.mesh));
    workbench.scene->selectedPatch = 0;
  }
  const CSheetMesh& sheet() const { return *workbench.scene->meshes[0]; }
};

// Picks take whole pixels, so the pointer may end up as much as half a pixel from the computed
// position along each axis.
Eigen::Vector2i pixel(const Vec2& p) {
  return Eigen::Vector2i(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}

TEST(DesignView, TheMiddleColumnBelongsToTheRightHalf) {
  struct Case {
    int width, x, expected;
  };
  // The boundary is width / 2 in whole numbers: for 801 it is 400, so column 399 is left and 400
  // is right. Columns outside the view are not rejected but go to the nearer side.
  const Case cases[] = {{1200, 0, 0},  {1200, 599, 0}, {1200, 600, 1}, {1200, 1199, 1},
                        {801, 399, 0}, {801, 400, 1},  {1200, -5, 0},  {1200, 5000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << ", x " << c.x);
    HeadlessView view(nullptr, c.width, 600);
    EXPECT_EQ(view.cameraIndexAt(c.x), c.expected);
    EXPECT_EQ(view.inPatternHalf(c.x), c.expected == 0);
    // Addresses are compared because callers change the camera through this reference; a copy
    // would lose their changes.
    EXPECT_EQ(&view.cameraAt(c.x), &view.camera(c.expected));
  }
}

TEST(DesignView, ResizeReachesBothCameras) {
  HeadlessView view(nullptr, 1001, 601);
  EXPECT_EQ(view.width(), 1001);
  EXPECT_EQ(view.height(), 601);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(view.camera(i).heightPx, 601);
    EXPECT_FLOAT_EQ(view.camera(i).trackball.scaleX, 2.0f / 1000);
  }
  // Half of 1001 is cut to 500, so the right viewport starts at column 500 and is 500 wide.
  EXPECT_EQ(view.applyCamera(1).viewport, (std::array<int, 4>{500, 0, 500, 601}));
  EXPECT_EQ(view.camera(0).eye, Vec3(0, 0, 9));
  EXPECT_EQ(view.camera(1).eye, Vec3(0, 0, 31.5));
}

TEST(DesignView, HeadlessViewCountsRedrawsAndKeepsThePointer) {
  HeadlessView view(nullptr, kWidth, kHeight);
  EXPECT_EQ(view.redrawRequests(), 0);
  // Redraws are requested and the pointer is read through the base type, as code that knows only
  // DesignView would do it. A pointer outside the view, such as y = -3, is handed back unchanged.
  DesignView& asView = view;
  asView.redraw();
  asView.redraw();
  EXPECT_EQ(view.redrawRequests(), 2);
  view.setPointerPosition(17, -3);
  EXPECT_EQ(asView.pointerPosition(), Eigen::Vector2i(17, -3));
}

TEST(DesignView, PickVertexFindsTheVertexNearThePointer) {
  PatternFixture f;
  // Pan the pattern first: picks must see the camera as it is now, not as it was last drawn.
  ViewCamera& camera = f.view.camera(0);
  camera.mode = kPanMode;
  camera.BeginDrag(0, 0);
  camera.Drag(-30, 30);  // (-0.5, -0.75) units
  camera.WheelStep(120);
  const Vec2 pan(-0.5, -0.75);
  // The zoom is read back from the camera, so the expected positions do not depend on how much one
  // wheel step scales.
  const double zoom = camera.rotation(0, 0);
  // Offsets in pixels (y down) that keep the pointer on the sheet near border vertices.
  const std::pair<int, Vec2> targets[] = {{0, Vec2(4, -3)}, {4, Vec2(-5, -1)}, {10, Vec2(3, 2)}, {14, Vec2(-2, 4)},
                                          {6, Vec2(-4, 4)}, {7, Vec2(0, -6)},  {8, Vec2(5, 0)},  {12, Vec2(1, 3)}};
  for (const auto& [vertex, offset] : targets) {
    SCOPED_TRACE(::testing::Message() << "vertex " << vertex);
    const Eigen::Vector2i p = pixel(pointerOver(f.uv[vertex], kWidth, kHeight, pan, zoom) + offset);
    ConsoleCapture console;
    const int picked = f.view.PickVertex(p.x(), p.y());
    EXPECT_EQ(picked, vertex);
    // The face is asked for at the same pixel, and the picked vertex must be one of its corners.
    // The single line expected below also shows that PickFace itself prints nothing.
    const int face = f.view.PickFace(f.sheet(), p.x(), p.y());
    ASSERT_GE(face, 0);
    EXPECT_NE(std::find(f.faces[face].begin(), f.faces[face].end(), vertex), f.faces[face].end());
    EXPECT_EQ(console.out(), "picked v=" + std::to_string(vertex) + " f=" + std::to_string(face) + "\n");
  }
}

// The right half shows the folded sheet: a pick there finds the face drawn under the pointer.
TEST(DesignView, PickFaceInTheRightHalfFindsTheFoldedFace) {
  PatternFixture f;
  CSheetMesh& mesh = *f.workbench.scene->meshes[0];
  // The right half of the sheet turned up 60 degrees about x = 0, the whole moved off the design's
  // place, so that flat positions would answer with other faces or none; four times as large, so
  // that the pick square around a centroid touches no neighbour.
  const double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
  for (auto v : mesh.vertices()) {
    const Vec2& uv = mesh.uv(v);
    const Vec3 p = uv.x() <= 0 ? Vec3(uv.x(), uv.y(), 0) : Vec3(uv.x() * c, uv.y(), uv.x() * s);
    mesh.set_point(v, OpenMesh::Vec3d(4 * p.x() + 3, 4 * p.y() - 2, 4 * p.z()));
  }
  // Looking straight down the z axis, the faces turned up 60 degrees keep a pickable size.
  f.view.camera(1).Reset();
  const ViewCamera& camera = f.view.applyCamera(1);
  for (auto face : mesh.faces()) {
    SCOPED_TRACE(::testing::Message() << "face " << face.idx());
    Vec3 centroid = Vec3::Zero();
    for (auto v : mesh.fv_range(face)) centroid += Vec3(mesh.point(v)[0], mesh.point(v)[1], mesh.point(v)[2]) / 3;
    Vec3 window;
    ASSERT_TRUE(projectPoint(camera, centroid, window));
    const int x = static_cast<int>(std::lround(window.x()));
    const int y = camera.viewport[3] - static_cast<int>(std::lround(window.y()));
    ASSERT_GE(x, kWidth / 2);
    EXPECT_EQ(f.view.PickFace(mesh, x, y), face.idx());
  }
  ConsoleCapture console;
  EXPECT_EQ(f.view.PickVertex(kWidth - 20, kHeight / 2), -1);  // vertices are picked on the pattern only
}

TEST(DesignView, PicksThatFindNothing) {
  struct Case {
    const char* name;
    int x, y;
    bool selectPatch;
    int selected;
    const char* printed;
  };
  // A pointer beside the sheet still runs the search and prints a line with -1 twice. In the right
  // half, or without a usable selection, PickVertex returns -1 before printing. Index 3 is past
  // the end because the scene holds one mesh.
  const Case cases[] = {
      {"off the sheet", 20, 20, true, 0, "picked v=-1 f=-1\n"},
      {"right half", 900, 400, true, 0, ""},
      {"no selected patch", 300, 400, false, -1, ""},
      {"selection past the patch list", 300, 400, false, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PatternFixture f;
    f.workbench.scene->selectedPatch = c.selected;
    ConsoleCapture console;
    EXPECT_EQ(f.view.PickVertex(c.x, c.y), -1);
    EXPECT_EQ(console.out(), c.printed);
  }
  // A view may have no workbench at all; picking then answers -1 as well.
  HeadlessView noWorkbench(nullptr, kWidth, kHeight);
  EXPECT_EQ(noWorkbench.PickVertex(300, 400), -1);
}

TEST(DesignView, OnTheMiddleColumnTheRightCameraAnswers) {
  // Panned right, the sheet lies under both columns 599 and 600; only the left one can pick it.
  PatternFixture f;
  ViewCamera& camera = f.view.camera(0);
  camera.mode = kPanMode;
  camera.BeginDrag(0, 0);
  camera.Drag(150, 0);  // 2.5 units right: the sheet spans [0.5, 4.5]
  // The pan is purely horizontal, so the row can be taken from the unpanned position.
  const int y = static_cast<int>(pointerOver(Vec2(0, -0.5), kWidth, kHeight).y());
  // Confirms that column 599 is over the sheet, whose right edge is at design x = 2; otherwise the
  // picks below could miss for the wrong reason.
  ASSERT_LT(designPointUnder(599, y, kWidth, kHeight, Vec2(2.5, 0)).x(), 2);
  ConsoleCapture console;
  EXPECT_GE(f.view.PickVertex(599, y), 0);
  EXPECT_GE(f.view.PickFace(f.sheet(), 599, y), 0);
  // Drops the line printed by the successful pick, so that the final check covers just the middle
  // column.
  console.clear();
  EXPECT_EQ(f.view.PickVertex(kWidth / 2, y), -1);
  EXPECT_EQ(f.view.PickFace(f.sheet(), kWidth / 2, y), -1);
  EXPECT_EQ(console.out(), "");
}

TEST(DesignView, UnprojectLiftsPatternPixelsOntoTheDesignPlane) {
  PatternFixture f;
  f.view.camera(0).WheelStep(-1);
  const double zoom = f.view.camera(0).rotation(0, 0);
  for (const Eigen::Vector2i& p :
       {Eigen::Vector2i(300, 400), Eigen::Vector2i(0, 0), Eigen::Vector2i(599, 799), Eigen::Vector2i(37, 512)}) {
    SCOPED_TRACE(::testing::Message() << p.transpose());
    Vec3 point;
    // The pointer row goes in as it is, counted from the top; Unproject does the flip that direct
    // callers of unprojectOntoPattern do themselves.
    ASSERT_TRUE(f.view.Unproject(p.x(), p.y(), point));
    EXPECT_EQ(point.z(), 0);
    EXPECT_LT((point.head<2>() - designPointUnder(p.x(), p.y(), kWidth, kHeight, Vec2::Zero(), zoom)).norm(), 1e-9);
  }
}

// Nothing has been drawn, so the depth under the pointer is the cleared value 1 and the point lies
// on the far plane.
TEST(DesignView, UnprojectInTheRightHalfReadsTheClearedDepth) {
  HeadlessView view(nullptr, kWidth, kHeight);
  view.camera(1).trackball.orientation = Eigen::AngleAxisf(0.4f, Eigen::Vector3f(1, 1, 0).normalized());
  Vec3 point, window;
  ASSERT_TRUE(view.Unproject(850, 300, point));
  // projectPoint uses the matrices stored in camera 1, so the round trip holds only if these are
  // the ones Unproject worked with.
  ASSERT_TRUE(projectPoint(view.camera(1), point, window));
  EXPECT_NEAR(window.x(), 850, 1e-6);
  EXPECT_NEAR(window.y(), kHeight - 300, 1e-6);
  EXPECT_NEAR(window.z(), 1, 1e-7);
}

// With no pixels there is no line of sight to follow: Unproject fails and keeps the caller's
// point, the length is 0 rather than NaN, and the pick finds nothing.
TEST(DesignView, AnEmptyViewAnswersNothing) {
  PatternFixture f;
  f.view.resize(0, 0);
  Vec3 point(1, 2, 3);
  EXPECT_FALSE(f.view.Unproject(0, 0, point));
  EXPECT_EQ(point, Vec3(1, 2, 3));
  EXPECT_EQ(f.view.ProjectedLength(1), 0);
  ConsoleCapture console;
  EXPECT_EQ(f.view.PickVertex(0, 0), -1);
}

TEST(DesignView, ProjectedLengthIsMeasuredInTheLeftHalf) {
  HeadlessView view(nullptr, kWidth, kHeight);
  EXPECT_NEAR(view.ProjectedLength(0.5), 0.5 * patternPixelsPerUnit(kHeight), 1e-9);
  EXPECT_EQ(view.ProjectedLength(0), 0);
  view.camera(0).WheelStep(120);
  // The two cameras are zoomed in opposite directions, so using the wrong one would change the
  // result.
  view.camera(1).WheelStep(-120);  // the right camera does not count
  EXPECT_NEAR(view.ProjectedLength(0.5), 0.5 * view.camera(0).rotation(0, 0) * patternPixelsPerUnit(kHeight), 1e-9);
}

}  // namespace
}  // namespace corvane
