/*
 * Writes short OBJ texts to a scratch folder, reads them into a mesh and checks vertices, faces,
 * texture coordinates, counts and the exact console text. The reading tests separate three
 * outcomes: a face is added, a record is skipped while the load succeeds, or a bad reference makes
 * the load fail. The saving tests go the other way, comparing the written text and, in one case,
 * loading it back to compare the two meshes. Expected messages contain the path, so it is kept as
 * a string and reused.
 */
#include "mesh/sheet_mesh_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mesh/apply_base.h"
#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;
using VH = OpenMesh::VertexHandle;

constexpr const char* kThreeVertices = "# three vertices\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";  // lines 1-4

// Lists the vertex indices in circulation order, so a reversed winding gives a different list: {0,
// 1, 2} is not {2, 1, 0}.
std::vector<int> faceCorners(const CSheetMesh& mesh, int face) {
  std::vector<int> corners;
  for (auto v : mesh.fv_range(mesh.face_handle(face))) corners.push_back(v.idx());
  return corners;
}

// Empty corners with fails == false describes a record that is passed over without an error; with
// fails == true the whole load has to fail.
struct FaceCase {
  const char* name;
  const char* faceLine;      // line 5 of the file
  std::vector<int> corners;  // expected face, empty when no face is added
  bool fails;                // bad vertex reference in line 5
};

class MeshFileFaceRecord : public ::testing::TestWithParam<FaceCase> {};

TEST_P(MeshFileFaceRecord, ReadsOrRejectsTheFace) {
  const FaceCase& c = GetParam();
  ScratchDir dir;
  const std::string path = (dir / "m.obj").string();
  writeFile(path, std::string(kThreeVertices) + c.faceLine + "\n");
  CSheetMesh mesh;
  ConsoleCapture capture;
  const bool ok = mesh.loadMeshFile(path);
  if (c.fails) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(capture.err(), "Error! Bad vertex reference in Line5\n");
    EXPECT_EQ(capture.out(), "Read mesh " + path + " failed!\n");
    // A failed load does not roll back, so a caller that goes on using the mesh finds a partial
    // one.
    EXPECT_EQ(mesh.n_vertices(), 3u);  // what was read before the fault stays
    EXPECT_EQ(mesh.n_faces(), 0u);
    return;
  }
  ASSERT_TRUE(ok);
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(capture.out(), "Load model " + path + "  vn = 3 fn = " + std::to_string(c.corners.empty() ? 0 : 1) + "\n");
  if (c.corners.empty()) {
    EXPECT_EQ(mesh.n_faces(), 0u);
    return;
  }
  ASSERT_EQ(mesh.n_faces(), 1u);
  EXPECT_EQ(faceCorners(mesh, 0), c.corners);
}

// Indices are one-based, and negative ones count back from the last vertex: with three vertices -1
// is vertex 2 and -3 is vertex 0. Fractions are cut toward zero, so 3.99 means 3 and -1.7 means
// -1, while 0.5 becomes 0 and is rejected. Too few or repeated corners skip the record; an index
// outside the vertices fails the load. Texture and normal indices need not exist in the file (7,
// 8, 9 and 4, 5, 6 pass), but a normal index of zero or below fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshFileFaceRecord,
    ::testing::Values(
        FaceCase{"plain", "f 1 2 3", {0, 1, 2}, false}, FaceCase{"relative", "f -1 -2 -3", {2, 1, 0}, false},
        FaceCase{"texture", "f 2/7 3/8 1/9", {1, 2, 0}, false},
        FaceCase{"texture_and_normal", "f 1/1/1 2/2/2 3/3/3", {0, 1, 2}, false},
        FaceCase{"normal_only", "f 1//4 2//5 3//6", {0, 1, 2}, false},
        FaceCase{"numbers_truncate", "f 1.9 2.2 3.99", {0, 1, 2}, false},
        FaceCase{"negative_truncates", "  f -1.7 -2.0 -3.2", {2, 1, 0}, false},
        FaceCase{"trailing_text", "f 1 2 3 # comment", {0, 1, 2}, false},
        FaceCase{"two_corners_skipped", "f 1 2", {}, false}, FaceCase{"no_corners_skipped", "f", {}, false},
        FaceCase{"repeated_corner_skipped", "f 1 2 1", {}, false}, FaceCase{"index_zero", "f 0 1 2", {}, true},
        FaceCase{"truncates_to_zero", "f 1 0.5 2", {}, true}, FaceCase{"beyond_the_vertices", "f 1 2 4", {}, true},
        FaceCase{"far_beyond", "f 1 2 1e30", {}, true}, FaceCase{"below_minus_n", "f -1 -2 -4", {}, true},
        FaceCase{"not_a_number", "f 1 2 nan", {}, true}, FaceCase{"normal_zero", "f 1//1 2//0 3//1", {}, true},
        FaceCase{"normal_negative", "f 1/1/-1 2/2/1 3/3/1", {}, true}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST(MeshFile, TextureLinesBindToVerticesByOrder) {
  ScratchDir dir;
  const std::string path = (dir / "m.obj").string();
  // "vt" number k goes to vertex k: the first (k = 0) and the last (k = 3) come before their
  // vertex exists and are dropped. The face records' texture indices play no part.
  writeFile(path,
            "vt 9 9\nv 0 0 0\nv 1 0 0\nvt 0.5 0.25\nv 0 1 0\n\tvt 7 8\nvt 3 4\nvn 0 0 1\ng group\n"
            "f 1/3 2/2 3/1\n");
  CSheetMesh mesh;
  ConsoleCapture capture;
  ASSERT_TRUE(mesh.loadMeshFile(path));
  // Going by the face record's 1/3, vertex 0 would get the third line, (7, 8). It stays at zero,
  // since its own line came too early.
  EXPECT_EQ(mesh.uv(VH(0)), Vec2(0, 0));
  EXPECT_EQ(mesh.uv(VH(1)), Vec2(0.5, 0.25));
  EXPECT_EQ(mesh.uv(VH(2)), Vec2(7, 8));
  EXPECT_EQ(mesh.n_faces(), 1u);
}

TEST(MeshFile, OnlyVVtAndFRecordsCount) {
  ScratchDir dir;
  const std::string path = (dir / "m.obj").string();
  writeFile(path,
            "v\nvp 1 2 3\nvertex 1 2 3\n  v 1 2 3\n\tv\t4 5 6\r\nvn 0 0 1\n# v 7 8 9\nl 1 2\np 1\nfo 1 2\n"
            "vtx 1 1\no v\nusemtl f\nv -1e2 +2. 3.5e-1\n");
  CSheetMesh mesh;
  ConsoleCapture capture;
  ASSERT_TRUE(mesh.loadMeshFile(path));
  // A keyword has to match as a whole word, so "vp", "vertex" and "vtx" are ignored, and a "v"
  // without numbers adds no vertex. Leading blanks, tabs and a carriage return at the line end do
  // no harm.
  ASSERT_EQ(mesh.n_vertices(), 3u);
  EXPECT_EQ(mesh.n_faces(), 0u);
  EXPECT_EQ(mesh.point(VH(0)), CSheetMesh::Point(1, 2, 3));
  EXPECT_EQ(mesh.point(VH(1)), CSheetMesh::Point(4, 5, 6));
  EXPECT_EQ(mesh.point(VH(2)), CSheetMesh::Point(-100, 2, 0.35));
  // Had "vtx 1 1" been taken for a texture line, vertex 0 would hold (1, 1).
  for (auto v : mesh.vertices()) EXPECT_EQ(mesh.uv(v), Vec2::Zero());
}

TEST(MeshFile, LoadResetsFoldMarks) {
  ScratchDir dir;
  const std::string path = (dir / "m.obj").string();
  writeFile(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 4\nf 1 4 3\n");
  CSheetMesh mesh;
  ConsoleCapture capture;
  ASSERT_TRUE(mesh.loadMeshFile(path));
  for (auto v : mesh.vertices()) EXPECT_EQ(mesh.vertexFoldId(v), -1);
  // An edge id left at 0 would put the edge on fold 0.
  for (auto e : mesh.edges()) EXPECT_EQ(mesh.edgeFoldId(e), -1);
}

TEST(MeshFile, MissingFileFails) {
  ScratchDir dir;
  const std::string path = (dir / "missing.obj").string();
  CSheetMesh mesh;
  ConsoleCapture capture;
  EXPECT_FALSE(mesh.loadMeshFile(path));
  EXPECT_EQ(capture.out(), "Read mesh " + path + " failed!\n");
}

TEST(MeshFile, NonManifoldFacesAreRefusedAndCounted) {
  ScratchDir dir;
  const std::string path = (dir / "m.obj").string();
  // The third face reuses the directed edge 1 -> 2 of the first.
  writeFile(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\nf 1 2 4\nf 1 2\n");
  CSheetMesh mesh;
  MeshFileCounts counts;
  ConsoleCapture capture;
  // Neither a refused triangle nor a skipped record makes the load fail; the counts are how a
  // caller learns of them.
  ASSERT_TRUE(readSheetMeshFile(mesh, path, &counts));
  EXPECT_EQ(mesh.n_faces(), 2u);
  EXPECT_EQ(counts.faceRecords, 4);
  // 3 + 3 + 3 + 2: the corners of the skipped two-corner record count too.
  EXPECT_EQ(counts.corners, 11);
  // The refused triangle is included, so the mesh has 3 - 1 = 2 faces.
  EXPECT_EQ(counts.triangles, 3);
  EXPECT_EQ(counts.refusedTriangles, 1);
  EXPECT_EQ(counts.skippedFaces, 1);
  EXPECT_EQ(capture.err(), "");
}

//   4-------3
//   |       |
//   |       2     a convex pentagon 0 1 2 3 4 and a quad 0 1 5 6 below it
//   |       |
//   0-------1
//   |       |
//   6-------5
TEST(MeshFile, PolygonsAreSplitIntoAFanOfTriangles) {
  ScratchDir dir;
  const std::string path = (dir / "m.obj").string();
  writeFile(path,
            "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 2 2 0\nv 0 2 0\nv 2 -1 0\nv 0 -1 0\n"
            "f 1/1/1 2/2/1 3/3/1 4/4/1 5/5/1\nf -1//1 -2//1 2//1 1//1\n");
  CSheetMesh mesh;
  MeshFileCounts counts;
  ConsoleCapture capture;
  ASSERT_TRUE(readSheetMeshFile(mesh, path, &counts));
  EXPECT_EQ(capture.out(), "Load model " + path + "  vn = 7 fn = 5\n");
  EXPECT_EQ(counts.faceRecords, 2);
  EXPECT_EQ(counts.corners, 9);
  EXPECT_EQ(counts.triangles, 5);
  ASSERT_EQ(mesh.n_faces(), 5u);
  // A record of n corners becomes n - 2 triangles around its first corner: three for the pentagon,
  // two for the quad. With seven vertices the quad's -1 -2 2 1 means 6 5 1 0, hence {6, 5, 1} and
  // {6, 1, 0}.
  const std::vector<std::vector<int>> expected = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {6, 5, 1}, {6, 1, 0}};
  double area = 0;
  for (int f = 0; f < 5; ++f) {
    // Circulation may start at any corner: compare as rotations.
    std::vector<int> corners = faceCorners(mesh, f);
    // Rotating the smallest index to the front removes the choice of start but keeps the winding,
    // which sorting would lose.
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    std::vector<int> want = expected[f];
    std::rotate(want.begin(), std::min_element(want.begin(), want.end()), want.end());
    EXPECT_EQ(corners, want) << "face " << f;
    mesh.updateAreas();
    area += mesh.faceArea(mesh.face_handle(f));
  }
  EXPECT_NEAR(area, 4 + 2, 1e-12);  // the two polygons' areas: nothing overlaps, nothing is missing
}

TEST(MeshFile, CountsWhichVerticesATextureLineReached) {
  ScratchDir dir;
  const std::string path = (dir / "m.obj").string();
  // As in TextureLinesBindToVerticesByOrder: vertices 1 and 2 get theirs, 0 does not.
  writeFile(path, "vt 9 9\nv 0 0 0\nv 1 0 0\nvt 0.5 0.25\nv 0 1 0\nvt 7 8\nvt 3 4\nv 1 1 0\n");
  CSheetMesh mesh;
  MeshFileCounts counts;
  ConsoleCapture capture;
  ASSERT_TRUE(readSheetMeshFile(mesh, path, &counts));
  // Lines that found no vertex are counted as well.
  EXPECT_EQ(counts.textureLines, 4);
  // One flag per vertex. Vertex 3 is defined after the fourth "vt" line, which was meant for it,
  // so its flag stays 0.
  EXPECT_EQ(counts.textured, (std::vector<char>{0, 1, 1, 0}));
}

//   6---7---8
//   | / | / |
//   3---4---5
//   | / | / |
//   0---1---2
TEST(MeshFile, SaveWritesTheDialectAndReloadsToTheSameMesh) {
  ScratchDir dir;
  ConsoleCapture capture;
  TriangulationResult t = testing::gridTriangulation(2, 2, 0.5, Vec2(1, -1));
  // Both offsets are exact in binary, and the moved middle vertex makes the coordinates less
  // regular than the plain grid.
  t.points[4] += Vec2(0.125, 0.0625);
  CSheetMesh mesh(t, 0.5, SheetParams());
  ASSERT_TRUE(applyBase(mesh));
  // Lifting vertex 8 after applyBase makes its position differ from its flat placement, so the
  // file has to carry the real height.
  mesh.set_point(VH(8), CSheetMesh::Point(2, 0, 0.75));
  const std::string path = (dir / "sheet.obj").string();
  ASSERT_TRUE(mesh.saveMeshFile(path));
  const std::string text = readFile(path);
  EXPECT_EQ(text.substr(0, 19), "v 1 -1 0\nv 1.5 -1 0");
  // All "v" lines come before the first "vt" line. The reader needs that order: it drops a texture
  // line whose vertex does not exist yet.
  EXPECT_NE(text.find("\nv 2 0 0.75\nvt 1 -1\n"), std::string::npos);
  // The first cell's triangles (0, 1, 4) and (0, 4, 3), one-based, with the same number for vertex
  // and texture.
  EXPECT_NE(text.find("\nf 1/1 2/2 5/5\nf 1/1 5/5 4/4\n"), std::string::npos);

  CSheetMesh loaded;
  // Discards what was printed so far, so that the next check sees the load message alone.
  capture.clear();
  ASSERT_TRUE(loaded.loadMeshFile(path));
  EXPECT_EQ(capture.out(), "Load model " + path + "  vn = 9 fn = 8\n");
  // Equal counts have to hold first, because the loops below use handles of one mesh to index the
  // other.
  ASSERT_EQ(loaded.n_vertices(), mesh.n_vertices());
  ASSERT_EQ(loaded.n_faces(), mesh.n_faces());
  for (auto v : mesh.vertices()) {
    EXPECT_EQ(loaded.point(v), mesh.point(v)) << v.idx();
    EXPECT_EQ(loaded.uv(v), mesh.uv(v)) << v.idx();
  }
  for (auto f : mesh.faces()) EXPECT_EQ(faceCorners(loaded, f.idx()), faceCorners(mesh, f.idx()));
}

TEST(MeshFile, SaveNumbersReadBackExactly) {
  ScratchDir dir;
  CSheetMesh mesh;
  const VH v = mesh.addSheetVertex(Vec3(1.0 / 3, 123456789.0, -2.5e-7));
  // The largest number the reader takes (a larger one is refused by the writer as well).
  mesh.setUv(v, Vec2(0.1234567, 1e15));
  ASSERT_TRUE(mesh.saveMeshFile((dir / "m.obj").string()));
  // Numbers are written with enough digits to read back as the same double, without padding:
  // 0.1234567 stays as it is.
  EXPECT_EQ(readFile(dir / "m.obj"), "v 0.3333333333333333 123456789 -2.5e-07\nvt 0.1234567 1e+15\n");
}

TEST(MeshFile, SaveToAMissingFolderReports) {
  ScratchDir dir;
  CSheetMesh mesh;
  mesh.addSheetVertex(Vec3(1, 2, 3));
  ConsoleCapture capture;
  const std::string folder = (dir / "no" / "such" / "m.obj").string();
  EXPECT_FALSE(mesh.saveMeshFile(folder));
  EXPECT_EQ(capture.out(), "Failed to save file to : " + folder + " (No such file or directory)\n");
}

TEST(MeshFile, SaveBaseGridWritesRowsOfPoints) {
  ScratchDir dir;
  CSheetMesh mesh;
  ConsoleCapture capture;
  const std::string path = (dir / "patch.base").string();
  EXPECT_FALSE(mesh.saveBaseGrid(path));  // no grid
  BaseGrid grid;
  // The mesh stores a pointer to the grid, so the later changes to the local variable are seen by
  // the next save.
  mesh.baseGrid = &grid;
  EXPECT_FALSE(mesh.saveBaseGrid(path));  // no rows
  grid = {{Vec3(0, 0, 0), Vec3(0, 1, 0.5)}, {Vec3(1, 0, 0), Vec3(1, 1, 0.25)}, {Vec3(2, 0, 0)}};
  EXPECT_FALSE(mesh.saveBaseGrid(path));  // a short row
  // The refused saves leave no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(path));
  grid.back().push_back(Vec3(2, 1, 1.0 / 3));
  ASSERT_TRUE(mesh.saveBaseGrid(path));
  // The first line holds rows and columns, then the points follow row by row, which is why rows of
  // unequal length cannot be saved.
  EXPECT_EQ(readFile(path), "3 2\n0 0 0\n0 1 0.5\n1 0 0\n1 1 0.25\n2 0 0\n2 1 0.3333333333333333\n");
  // A missing, empty or uneven grid is reported by the return value alone; a file that cannot be
  // opened also prints a message, as checked below.
  EXPECT_EQ(capture.all(), "");
  const std::string bad = (dir / "missing" / "patch.base").string();
  EXPECT_FALSE(mesh.saveBaseGrid(bad));
  EXPECT_EQ(capture.out(), "Failed to save file to : " + bad + " (No such file or directory)\n");
}

}  // namespace
}  // namespace corvane
