/*
 * Point location in the uv layout is checked here against answers computed the slow way, by
 * scanning the triangles. The fixture gives each of its tests a fresh jittered grid mesh, whose
 * corner uv serve as the reference for both the returned face and the weights. Later tests cover
 * ties on shared corners and a lookup repeated after the uv have moved. The last two tests build
 * their own small meshes and check which vertex is taken as the centre, with and without faces.
 */
#include <gtest/gtest.h>

#include <random>

#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::gridTriangulation;
using VH = OpenMesh::VertexHandle;

// Holds the uv of a face's corners in `fv_range` order. The weights from `locateFace` are matched
// to a, b, c in that same order, so the order must not change.
struct Corners {
  Vec2 a, b, c;
};

Corners cornersOf(const CSheetMesh& mesh, OpenMesh::FaceHandle f) {
  std::vector<Vec2> uv;
  for (auto v : mesh.fv_range(f)) uv.push_back(mesh.uv(v));
  return {uv[0], uv[1], uv[2]};
}

// Signed area test: strictly inside when all three orientations agree.
bool strictlyInside(const Corners& t, const Vec2& p) {
  // Twice the signed area of (o, a, b): positive when b lies to the left of the line from o to a.
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a - o).x() * (b - o).y() - (a - o).y() * (b - o).x();
  };
  const double d1 = cross(t.a, t.b, p), d2 = cross(t.b, t.c, p), d3 = cross(t.c, t.a, p);
  // Taking either sign makes the result independent of the winding. A point on an edge gives a
  // zero and counts as not inside.
  return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

class SheetMeshLocate : public ::testing::Test {
 protected:
  SheetMeshLocate() {
    ConsoleCapture capture;
    mesh = std::make_unique<CSheetMesh>(gridTriangulation(12, 9, 0.5, Vec2(-2, 1), 0.3), 0.5, SheetParams());
  }
  std::unique_ptr<CSheetMesh> mesh;
};

TEST_F(SheetMeshLocate, AgreesWithBruteForceInsideAndOutside) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-3, 5), y(0, 7);
  std::vector<Corners> triangles;
  for (auto f : mesh->faces()) triangles.push_back(cornersOf(*mesh, f));
  int inside = 0, outside = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vec2 p(x(random), y(random));
    // Stays -1 unless some triangle strictly contains p.
    int expected = -1;
    for (size_t f = 0; f < triangles.size(); ++f)
      if (strictlyInside(triangles[f], p)) expected = static_cast<int>(f);
    // An inside point cannot have a weight of -7, so a surviving -7 shows that a miss wrote
    // nothing.
    double w[3] = {-7, -7, -7};
    // With false as the last argument a miss returns -1; with true, further down, it returns the
    // nearest face.
    const int face = mesh->locateFace(p, w, false);
    if (expected >= 0) {
      ++inside;
      ASSERT_EQ(face, expected) << p.transpose();
      const Corners t = cornersOf(*mesh, mesh->face_handle(face));
      EXPECT_NEAR((w[0] * t.a + w[1] * t.b + w[2] * t.c - p).norm(), 0, 1e-12);
      EXPECT_NEAR(w[0] + w[1] + w[2], 1, 1e-14);
      for (double wi : w) EXPECT_GE(wi, 0);
      continue;
    }
    ++outside;
    ASSERT_EQ(face, -1) << p.transpose();
    EXPECT_EQ(w[0], -7) << "weights untouched";
    // Nearest face centre, first on ties.
    int nearest = -1;
    double best = INFINITY;
    for (auto f : mesh->faces()) {
      const double d = (mesh->faceCenter2d(f) - p).squaredNorm();
      if (d < best) best = d, nearest = f.idx();
    }
    ASSERT_EQ(mesh->locateFace(p, w, true), nearest);
    const Corners t = cornersOf(*mesh, mesh->face_handle(nearest));
    // The point lies outside this face, so the weights extrapolate: they still rebuild p, but at
    // least one is negative.
    EXPECT_NEAR((w[0] * t.a + w[1] * t.b + w[2] * t.c - p).norm(), 0, 1e-9);
    EXPECT_LT(std::min({w[0], w[1], w[2]}), 0);
  }
  // The grid covers roughly 27 of the 56 square units sampled, so both branches get far more than
  // 500 of the 2000 points.
  EXPECT_GT(inside, 500);
  EXPECT_GT(outside, 500);
}

// A vertex position belongs to all the faces around it, so the answer is a tie that must go to the
// smallest face index.
TEST_F(SheetMeshLocate, CornersAndSharedEdgesTakeTheLowestFace) {
  for (auto v : mesh->vertices()) {
    double w[3];
    const int face = mesh->locateFace(mesh->uv(v), w, false);
    int lowest = -1;
    for (auto f : mesh->vf_range(v))
      if (lowest < 0 || f.idx() < lowest) lowest = f.idx();
    EXPECT_EQ(face, lowest) << v.idx();
  }
}

TEST_F(SheetMeshLocate, MovingUvDropsTheIndex) {
  double w[3];
  const Vec2 probe = mesh->uv(VH(0)) + Vec2(0.05, 0.02);
  const int before = mesh->locateFace(probe, w, false);
  ASSERT_GE(before, 0);
  // A shift of 100 is far more than the sheet's extent, so the old and new layouts do not overlap
  // and a lookup still based on the old uv would find the probe.
  for (auto v : mesh->vertices()) mesh->setUv(v, mesh->uv(v) + Vec2(100, 0));
  EXPECT_EQ(mesh->locateFace(probe, w, false), -1);
  EXPECT_EQ(mesh->locateFace(probe + Vec2(100, 0), w, false), before);
}

TEST(SheetMeshCenter, CenterVertexIsTheHeaviestCornerOfTheCentroidFace) {
  //   3-------2
  //   |     / |      the centroid (1.4, 0.6) lies in face (0, 1, 2) with weights
  //   |   /   |      (0.3, 0.4, 0.3): corner 1 is the heaviest
  //   0-------1
  //             4    (4 pulls the centroid right and down)
  TriangulationResult t;
  // The mean of the points is (7/5, 3/5), which is the centroid in the drawing.
  t.points = {Vec2(0, 0), Vec2(2, 0), Vec2(2, 2), Vec2(0, 2), Vec2(3, -1)};
  t.pointMarkers = {0, 0, 0, 0, 0};
  t.triangles = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}};
  ConsoleCapture capture;
  const CSheetMesh mesh(t, 1.0, SheetParams());
  EXPECT_EQ(mesh.centerVertex, 1);
  EXPECT_EQ(capture.out(), "#.CV =  0\n");
}

TEST(SheetMeshCenter, WithoutFacesFallsBackToTheMiddleVertex) {
  testing::ScratchDir dir;
  testing::writeFile(dir / "points.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 0\n");
  CSheetMesh mesh;
  ConsoleCapture capture;
  ASSERT_TRUE(mesh.loadMeshFile((dir / "points.obj").string()));
  // Drops what loading printed, so that only the message from `setCenter` is compared.
  capture.clear();
  mesh.setCenter();
  EXPECT_EQ(capture.out(), "set center failed\n");
  // The file has five vertices and no face to hold the centroid; index 2 is the middle of 0 to 4.
  EXPECT_EQ(mesh.centerVertex, 2);
}

}  // namespace
}  // namespace corvane
