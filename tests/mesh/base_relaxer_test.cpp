// Shape-matching relaxation of a loaded model toward its flat layout, and sampling it on a grid.

#include "mesh/base_relaxer.h"

#include <gtest/gtest.h>

#include <random>

#include "mesh/all_pairs_reference.h"
#include "mesh/base_fixtures.h"
#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::ScratchDir;
using testing::writeFile;

Vec3 pointOf(const CSheetMesh& mesh, int v) {
  const auto& p = mesh.point(OpenMesh::VertexHandle(v));
  return Vec3(p[0], p[1], p[2]);
}

// Loads `obj` and runs the set-up the relaxation reads (rest layout, reso, areas).
std::unique_ptr<CSheetMesh> loadModel(const std::string& obj) {
  ScratchDir dir;
  writeFile(dir / "m.obj", obj);
  auto mesh = std::make_unique<CSheetMesh>();
  ConsoleCapture quiet;
  EXPECT_TRUE(mesh->loadMeshFile((dir / "m.obj").string()));
  mesh->uvToBase();
  mesh->updateMeanEdgeLength();
  mesh->updateBoundingBox();
  mesh->updateFaceCenters();
  mesh->updateCotWeights();
  return mesh;
}

// Two unit squares cut apart along a shared side: in space vertices 1 = 5 and 4 = 8 coincide (the
// cut), the right piece is stretched and bent up; vertex 2 is a stray copy of vertex 0 in no face.
//   layout:  3---4   8---7         space: 1 = 5, 4 = 8, 0 = 2
//            | / |   | / |
//            0---1   5---6
constexpr const char* kCutStrip =
    "v 0 0 0\nv 1 0 0\nv 0 0 0\nv 0 1 0\nv 1 1 0\n"
    "v 1 0 0\nv 2.5 0 1.5\nv 2.5 2 1.5\nv 1 1 0\n"
    "vt 0 0\nvt 1 0\nvt 9 9\nvt 0 1\nvt 1 1\nvt 1.2 0\nvt 2.2 0\nvt 2.2 1\nvt 1.2 1\n"
    "f 1 2 5\nf 1 5 4\nf 6 7 8\nf 6 8 9\n";

TEST(BaseRelaxer, CoincidentVerticesStayExactlyInPlaceWithoutGravity) {
  auto mesh = loadModel(kCutStrip);
  std::vector<Vec3> before;
  for (int v = 0; v < static_cast<int>(mesh->n_vertices()); ++v) before.push_back(pointOf(*mesh, v));
  SheetParams params;  // gravity 0
  params.iter = 50;
  BaseRelaxer relaxer(mesh.get());
  relaxer.relax(params);
  // Vertex 2 (isolated, same point as 0) pairs with 0 first; then 1 with 5, 4 with 8.
  EXPECT_EQ(relaxer.locked(), (std::vector<int>{0, 2, 1, 5, 4, 8}));
  for (int v : relaxer.locked()) {
    EXPECT_EQ(pointOf(*mesh, v), before[v]) << "vertex " << v;
    EXPECT_EQ(relaxer.particles()[v].mass, 1.0);
  }
  // The free corners of the stretched piece are pulled back toward their layout.
  EXPECT_GT((pointOf(*mesh, 6) - before[6]).norm(), 0.1);
  EXPECT_LT((pointOf(*mesh, 6) - pointOf(*mesh, 7)).norm(), (before[6] - before[7]).norm());
  ASSERT_EQ(relaxer.clusters().size(), 2u);
  EXPECT_EQ(relaxer.clusters()[0].members, (std::array<int, 4>{4, 0, 1, 3}));
}

TEST(BaseRelaxer, ParticleInNoClusterKeepsItsPosition) {
  // One lone triangle (no interior edge) beside the strip; gravity on.
  auto mesh = loadModel(std::string(kCutStrip) + "v 5 5 5\nv 6 5 5\nv 5 6 5\nvt 5 5\nvt 6 5\nvt 5 6\nf 10 11 12\n");
  SheetParams params;
  params.gravity = 1;
  params.iter = 20;
  BaseRelaxer relaxer(mesh.get());
  relaxer.relax(params);
  EXPECT_EQ(pointOf(*mesh, 9), Vec3(5, 5, 5));
  EXPECT_EQ(pointOf(*mesh, 10), Vec3(6, 5, 5));
  EXPECT_EQ(pointOf(*mesh, 11), Vec3(5, 6, 5));
  for (int v = 0; v < static_cast<int>(mesh->n_vertices()); ++v) EXPECT_TRUE(pointOf(*mesh, v).allFinite());
  EXPECT_LT(pointOf(*mesh, 6).y(), 0);  // the free vertices fall
}

TEST(BaseRelaxer, BentSheetRelaxesToItsFlatLayout) {
  // A 4 x 3 grid sheet laid out flat and folded 90 degrees in space along x = 2.
  const std::string obj =
      testing::gridModelObj(4, 3, [](int i, int j) { return i <= 2 ? Vec3(i, j, 0) : Vec3(2, j, i - 2); });
  auto mesh = loadModel(obj);
  SheetParams params;
  params.iter = 400;
  BaseRelaxer(mesh.get()).relax(params);
  // Shape matching reaches the layout up to a rigid motion: all distances as in the layout.
  for (OpenMesh::EdgeHandle e : mesh->edges()) {
    const auto h = mesh->halfedge_handle(e, 0);
    const int a = mesh->from_vertex_handle(h).idx(), b = mesh->to_vertex_handle(h).idx();
    const double layout = (mesh->uv(OpenMesh::VertexHandle(a)) - mesh->uv(OpenMesh::VertexHandle(b))).norm();
    EXPECT_NEAR((pointOf(*mesh, a) - pointOf(*mesh, b)).norm(), layout, 1e-2) << a << "-" << b;
  }
  EXPECT_NEAR((pointOf(*mesh, 0) - pointOf(*mesh, 19)).norm(), 5, 2e-2);
}

TEST(BaseRelaxer, HashedCoincidentSearchAgreesWithAllPairs) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-1, 1), offset(-0.0015, 0.0015);
  std::vector<Vec3> points;
  for (int k = 0; k < 600; ++k) {
    const Vec3 p(coordinate(random), coordinate(random), coordinate(random));
    points.push_back(p);
    // Clusters of near-copies, some within the distance and some just outside it.
    for (int copy = 0; copy < k % 4; ++copy) points.push_back(p + Vec3(offset(random), offset(random), offset(random)));
  }
  std::shuffle(points.begin(), points.end(), random);
  for (const double distance : {0.001, 0.002, 0.0}) {
    SCOPED_TRACE(distance);
    const auto expected = testing::allPairsCoincident(points, distance);
    EXPECT_EQ(coincidentPairs(points, distance), expected);
    if (distance > 0) EXPECT_GT(expected.size(), 100u);
  }
}

TEST(GridizeSheet, AffinePointsAreSampledExactlyInsideAndOutsideThePatch) {
  // A staircase patch (the cells of a 4 x 4 grid on and below its diagonal) whose points are an
  // affine map of uv: samples inside interpolate it, samples outside extrapolate it from the
  // nearest face, both exactly.
  TriangulationResult t = testing::gridTriangulation(4, 4, 0.5);
  std::vector<std::array<int, 3>> kept;
  for (size_t k = 0; k < t.triangles.size(); ++k)
    if (static_cast<int>(k / 2) % 4 >= static_cast<int>(k / 2) / 4) kept.push_back(t.triangles[k]);
  t.triangles = kept;
  ConsoleCapture quiet;
  SheetParams params;
  params.SmoothIter = 0;
  CSheetMesh mesh(t, 0.5, params);
  auto affine = [](const Vec2& uv) { return Vec3(2 * uv.x() + 1, uv.y(), uv.x() - 3 * uv.y()); };
  for (OpenMesh::VertexHandle v : mesh.vertices()) {
    const Vec3 p = affine(mesh.uv(v));
    mesh.set_point(v, CSheetMesh::Point(p.x(), p.y(), p.z()));
  }
  BaseGrid grid;
  ASSERT_TRUE(gridizeSheet(mesh, 31, 51, grid));
  ASSERT_EQ(grid.size(), 31u);
  for (int i = 0; i < 31; ++i) {
    ASSERT_EQ(grid[i].size(), 51u);
    for (int j = 0; j < 51; ++j) {
      const Vec2 uv(mesh.bboxMin.x() + i * (mesh.bboxMax.x() - mesh.bboxMin.x()) / 30,
                    mesh.bboxMin.y() + j * (mesh.bboxMax.y() - mesh.bboxMin.y()) / 50);
      EXPECT_NEAR((grid[i][j] - affine(uv)).norm(), 0, 1e-12) << i << ", " << j;
    }
  }
  CSheetMesh empty;
  EXPECT_FALSE(gridizeSheet(empty, 31, 51, grid));
  EXPECT_TRUE(grid.empty());
}

}  // namespace
}  // namespace corvane
