// FOLD files both ways: a crease pattern read into patches with sharp folds that fold the way FOLD
// means (a valley rises toward the pattern's top side), malformed files refused with the field
// named and the design left as it was, exports that the reference FOLD package accepts, and round
// trips that give back the same outline and folds.

#include "foldformat/fold_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "cli/cli_run.h"
#include "commands/command_table.h"
#include "foldformat/crease_mesh_plan.h"
#include "foldformat/crease_pattern.h"
#include "foldformat/fold_document.h"
#include "mesh/sheet_mesh.h"
#include "model/scene.h"
#include "model/workbench.h"
#include "numerics/polyline_ops.h"
#include "numerics/segment_geometry.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::sourceDir;
using testing::writeFile;

constexpr double kPi = std::numbers::pi;

//   5 (0,4) ---- 4 (1,4) ------------ 3 (4,4)
//   |            |                    |
//   |            |V      9 +--+ 8     |      a 4 x 4 sheet, a valley from (1,0) to (1,4),
//   |            |       6 +--+ 7     |      a hole (6, 7, 8, 9) right of it
//   |            |                    |
//   0 (0,0) ---- 1 (1,0) ------------ 2 (4,0)
Json squareWithValleyAndHole() {
  // Vertices 0 to 5 are the outline and 6 to 9 the hole, so edges 0 to 5 close one border loop, 6
  // to 9 the other, and edge 10 is the valley. The malformed cases edit these arrays by position,
  // so inserting or reordering entries here changes what they break and which index their messages
  // name.
  Json file;
  file["file_spec"] = 1.1;
  file["vertices_coords"] = {{0, 0}, {1, 0},     {4, 0},     {4, 4},     {1, 4},
                             {0, 4}, {2.5, 1.5}, {3.2, 1.5}, {3.2, 2.5}, {2.5, 2.5}};
  file["edges_vertices"] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {6, 7}, {7, 8}, {8, 9}, {9, 6}, {1, 4}};
  file["edges_assignment"] = {"B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "V"};
  // One angle per edge, in degrees as FOLD has them; the border edges carry 0. The import turns
  // the 90 into kPi / 2 on the fold stroke.
  file["edges_foldAngle"] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90};
  return file;
}

// Runs the command through the shell and collects its standard output until the pipe ends. A
// non-zero exit adds " (failed)" after the text, and a pipe that cannot be opened gives an empty
// string, which fails the callers' test for a leading "ok ".
std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    if (pclose(pipe) != 0) out += " (failed)";
  }
  return out;
}

// What the reference FOLD package says of a file: "ok V E F" or "fault: ...".
std::string referenceCheck(const fs::path& file) {
  // NODE_PATH lets node find the package under the npm folder given at build time, whatever the
  // working directory is. 2>&1 puts node's own errors into the returned text, so a failing test
  // shows them. The paths are quoted because they pass through a shell.
  const std::string script = (sourceDir() / "tests/foldformat/check_fold_file.js").string();
  return commandOutput("NODE_PATH=" + testing::shellQuote(std::string(CORVANE_FOLD_NPM_DIR) + "/node_modules") +
                       " node " + testing::shellQuote(script) + " " + testing::shellQuote(file.string()) + " 2>&1");
}

// Runs a design command by its table name with the path as its argument. The name must be in the
// command table, because the entry found is dereferenced at once.
bool runCommand(Workbench& wb, const char* name, const fs::path& file) {
  return runDesignCommand(wb, *findCommand(name), file.string());
}

// The import command takes a path, so the text first goes into the scratch folder. The default
// name matters to the refusal tests: they look for "in.fold" in the error text.
bool importText(Workbench& wb, const ScratchDir& dir, const std::string& text, const std::string& name = "in.fold") {
  writeFile(dir / name, text);
  return runCommand(wb, "ImportFOLD", dir / name);
}

// The distance from q to the closed loop.
double distanceToLoop(const Polyline& loop, const Vec2& q) {
  // Starts at infinity, so an empty loop is infinitely far from every point and the comparisons
  // using it fail. The modulo adds the closing segment from the last point back to the first;
  // without it, points on that side would seem to be off the loop.
  double best = INFINITY;
  for (size_t k = 0; k < loop.size(); ++k)
    best = std::min(best, std::sqrt(closestPointOnSegment(q, loop[k], loop[(k + 1) % loop.size()]).squaredDistance));
  return best;
}

// Two loops are the same outline when every point of each lies on the other.
void expectSameLoop(const Polyline& a, const Polyline& b) {
  // Testing points against segments, not against points, accepts another starting corner, another
  // direction, or extra points along a straight side. A 4 x 4 square given by its corners thus
  // matches one whose border is also split at (1, 0) and (1, 4).
  for (const Vec2& p : a) EXPECT_LT(distanceToLoop(b, p), 1e-9) << p.transpose();
  for (const Vec2& p : b) EXPECT_LT(distanceToLoop(a, p), 1e-9) << p.transpose();
  // Points alone would not tell loops that visit the same corners in another order: (0,0), (4,4),
  // (4,0), (0,4) has its corners on the 4 x 4 square but a signed area of 0 against 16. The
  // absolute values leave direction out of it.
  EXPECT_NEAR(std::abs(loopSignedArea(a)), std::abs(loopSignedArea(b)), 1e-9);
}

// Compares patch by patch and fold by fold at equal positions, so a round trip must keep their
// order too. The ASSERTs guard the indexing that follows; a failing one leaves this helper but not
// the test that called it.
void expectSameDesign(const Scene& got, const Scene& want) {
  ASSERT_EQ(got.patchCount(), want.patchCount());
  for (int p = 0; p < got.patchCount(); ++p) {
    SCOPED_TRACE("patch " + std::to_string(p));
    ASSERT_EQ(got.outlines[p].size(), want.outlines[p].size());
    for (size_t l = 0; l < got.outlines[p].size(); ++l) expectSameLoop(got.outlines[p][l], want.outlines[p][l]);
    ASSERT_EQ(got.folds[p].size(), want.folds[p].size());
    for (size_t f = 0; f < got.folds[p].size(); ++f) {
      const FoldStroke& g = got.folds[p][f];
      const FoldStroke& w = want.folds[p][f];
      EXPECT_DOUBLE_EQ(g.angle, w.angle);
      EXPECT_DOUBLE_EQ(g.width, w.width);
      EXPECT_EQ(g.closed, w.closed);
      EXPECT_NEAR(polylineLength(g.points, g.closed), polylineLength(w.points, w.closed), 1e-9);
      // A fold may come back drawn from its other end. If the first points do not coincide, the
      // ends are compared crosswise, front with back; length, width and angle do not depend on the
      // direction.
      const bool sameWay = (g.points.front() - w.points.front()).norm() < 1e-9;
      EXPECT_LT(((sameWay ? g.points.front() : g.points.back()) - w.points.front()).norm(), 1e-9);
      EXPECT_LT(((sameWay ? g.points.back() : g.points.front()) - w.points.back()).norm(), 1e-9);
    }
  }
}

// The unit normal of a face from its current points, its corners taken counter-clockwise in the
// flat layout (so that the flat sheet's normal is +z).
Vec3 upNormal(const CSheetMesh& mesh, OpenMesh::FaceHandle f) {
  std::vector<OpenMesh::VertexHandle> c;
  for (auto v : mesh.fv_range(f)) c.push_back(v);
  // The corners' turning sense is read from the flat coordinates, since the folded points cannot
  // say which side was up. A negative cross product means clockwise: (0,0), (0,1), (1,0) gives 0*0
  // - 1*1 = -1, and swapping the last two corners makes it +1.
  const Vec2 a = mesh.uv(c[1]) - mesh.uv(c[0]), b = mesh.uv(c[2]) - mesh.uv(c[0]);
  if (a.x() * b.y() - a.y() * b.x() < 0) std::swap(c[1], c[2]);
  // From here on the current, folded points are used, in the order settled by the flat layout, so
  // the normal follows the sheet's top side however far the face has turned.
  const Vec3 p0 = toVec3(mesh.point(c[0]));
  return (toVec3(mesh.point(c[1])) - p0).cross(toVec3(mesh.point(c[2])) - p0).normalized();
}

Vec3 faceCentre(const CSheetMesh& mesh, OpenMesh::FaceHandle f) {
  Vec3 sum = Vec3::Zero();
  for (auto v : mesh.fv_range(f)) sum += toVec3(mesh.point(v));
  // The mesh has triangular faces, hence the division by three.
  return sum / 3;
}

// The fold angle across an inner edge, measured from the two faces' current points: the angle
// between their normals, positive when the faces rise toward the side their normals point to
// (a valley seen from the top), degrees.
double measuredFoldDegrees(const CSheetMesh& mesh, OpenMesh::EdgeHandle e) {
  // The edge must have a face on both sides: on a boundary edge one of the two face handles would
  // be invalid. Callers skip boundary edges first.
  const auto h = mesh.halfedge_handle(e, 0);
  const auto f1 = mesh.face_handle(h), f2 = mesh.face_handle(mesh.opposite_halfedge_handle(h));
  const Vec3 n1 = upNormal(mesh, f1), n2 = upNormal(mesh, f2);
  // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos returns
  // NaN; the clamp keeps a flat or fully folded edge measurable.
  const double angle = std::acos(std::clamp(n1.dot(n2), -1.0, 1.0)) * 180 / kPi;
  const Vec3 across = faceCentre(mesh, f2) - faceCentre(mesh, f1);
  // The sign comes from where the second face lies relative to the first one's top side. With f1
  // flat and its normal (0, 0, 1), a second face standing up has its centre at a positive z, so
  // the angle is positive, a valley; one hanging down gives a negative angle.
  return across.dot(n1) >= 0 ? angle : -angle;
}

TEST(FoldImport, ASquareWithAValleyAndAHoleBecomesAPatchThatFoldsAsFoldMeansAValley) {
  ScratchDir dir;
  Workbench wb;
  ASSERT_TRUE(importText(wb, dir, squareWithValleyAndHole().dump()));
  const Scene& scene = *wb.scene;
  ASSERT_EQ(scene.patchCount(), 1);
  EXPECT_EQ(scene.selectedPatch, 0);
  ASSERT_EQ(scene.outlines[0].size(), 2u);
  // The four corners suffice although the file also has border vertices at (1, 0) and (1, 4):
  // those lie on the sides, which the loop comparison accepts.
  expectSameLoop(scene.outlines[0][0], {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // A positive signed area means the outline runs counter-clockwise, which the absolute areas in
  // expectSameLoop would not reveal.
  EXPECT_GT(loopSignedArea(scene.outlines[0][0]), 0);
  const Polyline& hole = scene.outlines[0][1];
  EXPECT_EQ(hole.front(), hole.back());  // kept closed, as holes are
  // The repeated closing point is dropped, leaving the hole's corners once each as in the list
  // compared with.
  expectSameLoop(Polyline(hole.begin(), hole.end() - 1), {{2.5, 1.5}, {3.2, 1.5}, {3.2, 2.5}, {2.5, 2.5}});
  ASSERT_EQ(scene.folds[0].size(), 1u);
  const FoldStroke& fold = scene.folds[0][0];
  EXPECT_DOUBLE_EQ(fold.angle, kPi / 2);
  EXPECT_EQ(fold.width, 0);
  EXPECT_FALSE(fold.closed);
  // The stroke may hold points between its ends, so the test asks that each lies on x = 1 and that
  // the length is 4 instead of comparing a fixed list of points.
  for (const Vec2& p : fold.points) EXPECT_NEAR(p.x(), 1, 1e-12);
  EXPECT_NEAR(polylineLength(fold.points, false), 4, 1e-12);

  // Folded: the fold edges turn by the file's angle, and the two sides rise toward the pattern's top
  // side (+z of the flat layout): each side lies on the side of the other that its normal faces.
  const CSheetMesh& mesh = *scene.meshes[0];
  int foldEdges = 0;
  for (auto e : mesh.edges()) {
    // Fold ids count from 0, and this patch has a single fold, so id 0 picks out the edges along
    // the valley. Boundary edges are dropped first because measuring needs two faces.
    if (mesh.is_boundary(e) || mesh.edgeFoldId(e) != 0) continue;
    ++foldEdges;
    EXPECT_NEAR(measuredFoldDegrees(mesh, e), 90, 1);
  }
  // Keeps the loop above from passing without having measured anything, as it would if no mesh
  // edge carried the fold's id.
  EXPECT_GT(foldEdges, 4);
  Vec3 left = Vec3::Zero(), right = Vec3::Zero(), leftNormal = Vec3::Zero(), rightNormal = Vec3::Zero();
  for (auto f : mesh.faces()) {
    // The flat centre decides the side. The valley runs along mesh edges at x = 1, so no face
    // straddles that line.
    const bool isLeft = mesh.faceCenter2d(f).x() < 1;
    (isLeft ? left : right) += faceCentre(mesh, f);
    (isLeft ? leftNormal : rightNormal) += upNormal(mesh, f);
  }
  EXPECT_GT((right - left).dot(leftNormal), 0);
  EXPECT_GT((left - right).dot(rightNormal), 0);
  EXPECT_NEAR(std::acos(leftNormal.normalized().dot(rightNormal.normalized())) * 180 / kPi, 90, 1);
  // One import, one step back.
  EXPECT_EQ(wb.history.undoCount(), 1u);
}

//   +----+----+----+   a 3 x 1 strip with a valley at x = 1 and a mountain at x = 2, no angles in
//   |    V    M    |   the file: each folds by ±180° times "crease fold ratio"
//   +----+----+----+
TEST(FoldImport, CreasesWithoutAnglesFoldByTheCreaseFoldRatio) {
  Json file;
  file["vertices_coords"] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};
  file["edges_vertices"] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0}, {1, 6}, {2, 5}};
  // The lower-case "m" is deliberate input: it must be read as a mountain, which the negative
  // angle of the second fold confirms.
  file["edges_assignment"] = {"B", "B", "B", "B", "B", "B", "B", "B", "V", "m"};
  ScratchDir dir;
  Workbench wb;
  // Set before the import, because the angles are worked out while the creases are read: 0.25 of
  // 180° is 45°, so the valley gets kPi / 4 and the mountain -kPi / 4.
  wb.sheetParams.creaseFoldRatio = 0.25;
  ASSERT_TRUE(importText(wb, dir, file.dump()));
  ASSERT_EQ(wb.scene->folds[0].size(), 2u);
  EXPECT_DOUBLE_EQ(wb.scene->folds[0][0].angle, kPi / 4);
  EXPECT_DOUBLE_EQ(wb.scene->folds[0][1].angle, -kPi / 4);
}

//   +--------+--------+
//   |        |        |   collinear valleys through a vertex where a mountain meets them make one
//   +---V----+---V----+   fold; the mountain ending there is a fold of its own
//   |        M        |
//   +--------+--------+
TEST(FoldImport, CollinearCreasesOfOneKindMakeOneFold) {
  Json file;
  file["vertices_coords"] = {{0, 0}, {2, 0}, {4, 0}, {4, 1}, {4, 2}, {2, 2}, {0, 2}, {0, 1}, {2, 1}};
  // The last three edges are the creases: 7-8 and 8-3 run from (0, 1) over (2, 1) to (4, 1), and
  // 8-1 drops from (2, 1) to (2, 0).
  file["edges_vertices"] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0}, {7, 8}, {8, 3}, {8, 1}};
  file["edges_assignment"] = {"B", "B", "B", "B", "B", "B", "B", "B", "V", "V", "M"};
  file["edges_foldAngle"] = {0, 0, 0, 0, 0, 0, 0, 0, 30, 30, -20};
  ScratchDir dir;
  Workbench wb;
  ASSERT_TRUE(importText(wb, dir, file.dump()));
  const auto& folds = wb.scene->folds[0];
  // Three crease edges become two folds: the valley pair joined to a length of 4, then the
  // mountain of length 1. The joined fold keeps the pair's common 30°; the angles are not added
  // up.
  ASSERT_EQ(folds.size(), 2u);
  EXPECT_NEAR(polylineLength(folds[0].points, false), 4, 1e-12);
  EXPECT_NEAR(folds[0].angle, 30 * kPi / 180, 1e-15);
  EXPECT_NEAR(polylineLength(folds[1].points, false), 1, 1e-12);
  EXPECT_NEAR(folds[1].angle, -20 * kPi / 180, 1e-15);
}

// One refused file and the error it must give. The text is a function, so a large input is built
// when its case runs and not for the whole table at once. The message is looked for as a
// substring, so it may stop early, as "not JSON: " does before the parser's own words.
struct MalformedCase {
  const char* name;
  std::function<std::string()> text;
  const char* message;  // after "PATH: "
};

// Starts from a fresh copy of the good pattern on each call, so a case differs from an accepted
// file by its change alone and cases cannot affect one another.
std::string edited(const std::function<void(Json&)>& change) {
  Json file = squareWithValleyAndHole();
  change(file);
  return file.dump();
}

// The square with a second valley from border to border, `apart` right of the first: the two
// folds' ends lie `apart` from each other, so the patch must be meshed finer than that.
std::string withValleyBeside(double apart) {
  // The second valley stands at x = 1 + apart, so apart has to stay below 1.5, where it would
  // reach the hole's left side at x = 2.5. With 0.4 it runs from (1.4, 0) to (1.4, 4).
  return edited([apart](Json& f) {
    f["vertices_coords"].push_back({1 + apart, 0});  // 10, splitting border edge 1-2
    f["vertices_coords"].push_back({1 + apart, 4});  // 11, splitting border edge 3-4
    // Border edge 1-2 is shortened to 1-10, and its other half 10-2 is appended below; 3-4 is
    // split likewise. Both new vertices thus have two border edges, and the valley stays at index
    // 10.
    f["edges_vertices"][1] = {1, 10};
    f["edges_vertices"][3] = {3, 11};
    // Each new edge goes into all three arrays together, so they keep equal lengths, 14 entries
    // here; otherwise the count check would refuse the file before any meshing question arose.
    for (const auto& [edge, letter, degrees] :
         {std::tuple{Json{10, 2}, "B", 0}, {Json{11, 4}, "B", 0}, {Json{10, 11}, "V", 90}}) {
      f["edges_vertices"].push_back(edge);
      f["edges_assignment"].push_back(letter);
      f["edges_foldAngle"].push_back(degrees);
    }
  });
}

// `count` unit squares side by side, each a patch of its own.
std::string manySquares(int count) {
  Json file;
  file["vertices_coords"] = Json::array();
  file["edges_vertices"] = Json::array();
  file["edges_assignment"] = Json::array();
  for (int i = 0; i < count; ++i) {
    // The step of 2 leaves a gap of 1 between neighbours, so no two outlines touch: square 0 spans
    // x from 0 to 1 and square 1 from 2 to 3.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
      file["vertices_coords"].push_back({2 * i + x, y});
    for (int k = 0; k < 4; ++k) {
      // Square i owns vertices 4i to 4i + 3, and the modulo closes its loop: square 1 gets 4-5,
      // 5-6, 6-7 and 7-4.
      file["edges_vertices"].push_back({4 * i + k, 4 * i + (k + 1) % 4});
      file["edges_assignment"].push_back("B");
    }
  }
  return file.dump();
}

// A 4 x 4 square whose border is divided into `perSide` edges a side, with a valley across it.
std::string finelyDividedSquare(int perSide) {
  Json file;
  file["vertices_coords"] = Json::array();
  file["edges_vertices"] = Json::array();
  file["edges_assignment"] = Json::array();
  const Vec2 corners[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const int n = 4 * perSide;
  for (int i = 0; i < n; ++i) {
    // i / perSide is the side that vertex i is on, and the modulo leads the fourth side back to
    // the first corner.
    const Vec2 a = corners[i / perSide], b = corners[(i / perSide + 1) % 4];
    // The cast matters: in whole numbers the fraction would be 0 and the vertices of a side would
    // all fall on its first corner. With 250 a side, vertex 125 is at 125 / 250 of the bottom, (2,
    // 0).
    const Vec2 p = a + (b - a) * (double(i % perSide) / perSide);
    file["vertices_coords"].push_back({p.x(), p.y()});
    file["edges_vertices"].push_back({i, (i + 1) % n});
    file["edges_assignment"].push_back("B");
  }
  // With 250 a side this joins vertices 125 and 625, the middles of the bottom and top. The top
  // runs right to left, so its index counts back from that side's end; an odd count then still
  // gives an upright crease: for 3, vertices 1 and 8, both at x = 4/3.
  file["edges_vertices"].push_back({perSide / 2, 3 * perSide - perSide / 2});  // (2, 0) to (2, 4)
  file["edges_assignment"].push_back("V");
  return file.dump();
}

std::string nested(int depth) {
  // Brackets are balanced, so the text is valid JSON at any depth (a depth of 2 gives [[]]) and
  // the refusal has to come from the shape of the coordinates. Their first entry holds one
  // element, not 2 or 3.
  return "{\"vertices_coords\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Each name becomes part of a test's name, so it must be unique and made of letters, digits or
// underscores. In the meshing cases at the end the counts and distances in the messages come from
// the plan's estimate, so they change with it; 5.65685 is the 4 x 4 sheet's diagonal, 4 times the
// square root of 2.
const MalformedCase kMalformed[] = {
    {"NotJson", [] { return std::string("{\"vertices_coords\": [[0, 0],"); }, "not JSON: "},
    {"NotAnObject", [] { return std::string("[1, 2]"); }, "not a FOLD file: the top level is not a JSON object"},
    {"NoVertices", [] { return edited([](Json& f) { f.erase("vertices_coords"); }); }, "vertices_coords missing"},
    {"NoEdges", [] { return edited([](Json& f) { f.erase("edges_vertices"); }); }, "edges_vertices missing"},
    {"NoAssignment", [] { return edited([](Json& f) { f.erase("edges_assignment"); }); }, "edges_assignment missing"},
    {"VerticesNotAnArray", [] { return edited([](Json& f) { f["vertices_coords"] = 3; }); },
     "vertices_coords: not an array"},
    {"IndexOutOfRange", [] { return edited([](Json& f) {
                               f["edges_vertices"][3] = {3, 17};
                             }); },
     "edges_vertices[3]: index 17 out of range"},
    {"NegativeIndex", [] { return edited([](Json& f) {
                             f["edges_vertices"][3] = {-1, 4};
                           }); },
     "edges_vertices[3]: index -1 out of range"},
    {"IndexNotWhole", [] { return edited([](Json& f) {
                             f["edges_vertices"][2] = {2.5, 3};
                           }); },
     "edges_vertices[2]: not a whole number"},
    {"LoopEdge", [] { return edited([](Json& f) {
                        f["edges_vertices"][2] = {3, 3};
                      }); },
     "edges_vertices[2]: both ends are vertex 3"},
    {"RepeatedEdge", [] { return edited([](Json& f) {
                            // This is edge 0 written backwards: 0-1 and 1-0 count as the same
                            // edge.
                            f["edges_vertices"][10] = {1, 0};
                          }); },
     "edges_vertices[10]: the same edge as edges_vertices[0]"},
    {"CoordinateNotANumber", [] { return edited([](Json& f) { f["vertices_coords"][2][0] = "4"; }); },
     "vertices_coords[2][0]: not a number"},
    {"HugeCoordinate", [] { return edited([](Json& f) { f["vertices_coords"][1][1] = 1e300; }); },
     "vertices_coords[1][1]: not finite or beyond ±1e15"},
    {"OneNumber", [] { return edited([](Json& f) { f["vertices_coords"][4] = {1}; }); },
     "vertices_coords[4]: not 2 or 3 numbers"},
    {"NotFlat", [] { return edited([](Json& f) {
                       f["vertices_coords"][4] = {1, 4, 0.5};
                     }); },
     "vertices_coords[4]: z = 0.5: a crease pattern lies in the plane z = 0"},
    {"AssignmentCount", [] { return edited([](Json& f) { f["edges_assignment"].erase(0); }); },
     "edges_assignment: 10 entries for 11 edges"},
    {"UnknownLetter", [] { return edited([](Json& f) { f["edges_assignment"][2] = "X"; }); },
     "edges_assignment[2]: \"X\" is not one of \"B\", \"M\", \"V\", \"F\", \"U\", \"C\", \"J\""},
    {"CutEdge", [] { return edited([](Json& f) { f["edges_assignment"][10] = "C"; }); },
     "edges_assignment[10]: cut edges (\"C\") are not taken"},
    {"AngleCount", [] { return edited([](Json& f) { f["edges_foldAngle"].erase(0); }); },
     "edges_foldAngle: 10 entries for 11 edges"},
    {"AngleBeyondHalfATurn", [] { return edited([](Json& f) { f["edges_foldAngle"][10] = 270; }); },
     "edges_foldAngle[10]: 270 is not within [-180, 180]"},
    {"AngleAgainstItsLetter", [] { return edited([](Json& f) { f["edges_foldAngle"][10] = -90; }); },
     "edges_foldAngle[10]: -90 on a valley (\"V\") edge"},
    {"WidthBeyondOne",
     [] {
       return edited([](Json& f) {
         f["edges_corvane:foldWidth"] = Json::array();
         // The list covers all 11 edges, so its length is right and the one value out of range, at
         // edge 10, is what gets refused.
         for (int e = 0; e < 11; ++e) f["edges_corvane:foldWidth"].push_back(e == 10 ? 2 : 0);
       });
     },
     "edges_corvane:foldWidth[10]: 2 is not within [0, 1]"},
    {"OpenBorder", [] { return edited([](Json& f) { f["edges_assignment"][3] = "F"; }); },
     "edges_assignment: vertex 3 has 1 border (\"B\") edges: the border must be closed loops"},
    {"BorderCrossesItself",
     [] {
       return edited([](Json& f) {
         // Swapping the corners at vertices 3 and 5 keeps two border edges at every vertex but
         // makes side 2-3 cross side 5-0 at (2, 2), so the loop is closed and still wrong.
         f["vertices_coords"][3] = {0, 4};
         f["vertices_coords"][5] = {4, 4};
       });
     },
     "edges_assignment: the border loop through vertex 0 crosses itself"},
    {"HoleMeetsOutline", [] { return edited([](Json& f) {
                                // Puts a hole corner exactly on the right side, x = 4: touching is
                                // already refused, without the loops having to cross.
                                f["vertices_coords"][7] = {4, 1.5};
                              }); },
     "edges_assignment: the border loops through vertex 0 and vertex 6 meet"},
    {"CreaseOutsideTheSheet",
     [] {
       return edited([](Json& f) {
         f["vertices_coords"].push_back({5, 0});
         f["vertices_coords"].push_back({5, 4});
         f["edges_vertices"][10] = {10, 11};
       });
     },
     "edges_vertices[10]: this crease (\"V\") lies outside the sheet"},
    {"CreaseInTheHole",
     [] {
       return edited([](Json& f) {
         // Edge 6-8 is the hole's diagonal: both ends are on the border, yet everything between
         // them is in the hole. The added crease 2-7 lies within the sheet from the corner to the
         // hole, and the message must still name edge 10.
         f["edges_vertices"][10] = {6, 8};
         f["edges_vertices"].push_back({2, 7});
         f["edges_assignment"].push_back("V");
         f["edges_foldAngle"].push_back(30);
       });
     },
     "edges_vertices[10]: this crease (\"V\") lies outside the sheet"},
    {"CreaseLeavesTheSheet", [] { return edited([](Json& f) {
                                    // From (1, 0) towards (3.2, 2.5) the crease starts inside the
                                    // sheet and enters the hole through its left side at about
                                    // (2.5, 1.7), so it is partly in and partly out.
                                    f["edges_vertices"][10] = {1, 8};
                                  }); },
     "edges_vertices[10]: this crease (\"V\") leaves the sheet"},
    {"FaceIndexOutOfRange", [] { return edited([](Json& f) {
                                   f["faces_vertices"] = {{0, 1, 99}};
                                 }); },
     "faces_vertices[0]: index 99 out of range"},
    {"FaceOfTwo", [] { return edited([](Json& f) {
                         f["faces_vertices"] = {{0, 1}};
                       }); },
     "faces_vertices[0]: fewer than three vertex indices"},
    {"NonManifoldFaces",
     [] { return edited([](Json& f) {
            // Edge 1-4 is in all three faces, in either direction; the first two are allowed, and
            // the third, index 2, is the one named.
            f["faces_vertices"] = {{0, 1, 4}, {1, 4, 5}, {4, 1, 2}};
          }); },
     "faces_vertices[2]: edge 1-4 already belongs to two faces"},
    {"TooManyEdges",
     [] {
       std::string text = edited([](Json& f) { f["edges_vertices"] = "many"; });
       std::string many = "[";
       // 200000 zeros here and one more with the closing bracket make 200001 entries, one over the
       // limit. They are plain numbers, not pairs, so the expected message also shows that the
       // count is checked before the entries.
       for (int i = 0; i < 200000; ++i) many += "0,";
       // The 6 characters replaced are the word many and its two quotes, so the result is an array
       // and not a string.
       return text.replace(text.find("\"many\""), 6, many + "0]");
     },
     "edges_vertices: 200001 entries, more than 200000"},
    {"DeeplyNested", [] { return nested(100000); }, "vertices_coords[0]: not 2 or 3 numbers"},
    // Meshing work: refused before any meshing starts, which would take minutes and gigabytes.
    {"FoldEndsTooCloseToMesh", [] { return withValleyBeside(0.005); },
     "patch 0: folds end 0.005 apart, too close to mesh a patch 5.65685 across"},
    {"FoldEndsCloseEnoughToNeedTooManyTriangles", [] { return withValleyBeside(0.02); },
     "the pattern would take about 690000 triangles to mesh, more than 300000"},
    {"TooManyPatchesToMesh", [] { return manySquares(400); },
     "the pattern would take about 550000 triangles to mesh, more than 300000"},
};

// googletest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as the struct's raw bytes. It must stay in the same namespace as
// MalformedCase.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class FoldImportRefuses : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(FoldImportRefuses, NamingTheFieldAndLeavingTheDesign) {
  ScratchDir dir;
  Workbench wb;
  // A good design comes first, under another file name, so there is something for the refused
  // import to damage and "in.fold" belongs to the bad file.
  ASSERT_TRUE(importText(wb, dir, squareWithValleyAndHole().dump(), "good.fold"));
  const std::vector<Polyline> outline = wb.scene->outlines[0];
  // The address is kept as well as the outline, so that a patch rebuilt with equal contents would
  // also count as a change.
  const CSheetMesh* mesh = wb.scene->meshes[0].get();
  const size_t steps = wb.history.undoCount();
  ConsoleCapture console;
  EXPECT_FALSE(importText(wb, dir, GetParam().text()));
  EXPECT_NE(console.err().find((dir / "in.fold").string() + ": " + GetParam().message), std::string::npos)
      << console.err();
  EXPECT_EQ(wb.scene->patchCount(), 1);
  EXPECT_EQ(wb.scene->meshes.size(), 1u);
  EXPECT_EQ(wb.scene->meshes[0].get(), mesh);
  EXPECT_EQ(wb.scene->outlines[0], outline);
  EXPECT_EQ(wb.history.undoCount(), steps);
}

INSTANTIATE_TEST_SUITE_P(Malformed, FoldImportRefuses, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FoldImport, AFileThatIsMissingOrNoFileIsRefused) {
  ScratchDir dir;
  Workbench wb;
  ConsoleCapture console;
  // The command has two different refusals here, a path where nothing exists and a path that is a
  // folder, each with its own message.
  EXPECT_FALSE(runCommand(wb, "ImportFOLD", dir / "missing.fold"));
  EXPECT_NE(console.err().find("Failed to open file: " + (dir / "missing.fold").string()), std::string::npos);
  EXPECT_FALSE(runCommand(wb, "ImportFOLD", dir.path()));
  EXPECT_NE(console.err().find(dir.path().string() + " is not a regular file"), std::string::npos) << console.err();
  EXPECT_EQ(wb.scene->patchCount(), 0);
}

// The exported file read as JSON: its arrays, frame 1's coordinates.
struct ExportedFile {
  Json json;
  // Parentheses, not braces: with nlohmann::json a braced initialiser can wrap the parsed value in
  // an array. Text that is not JSON makes parse throw, which fails the test.
  explicit ExportedFile(const fs::path& path) : json(Json::parse(readFile(path))) {}
  size_t count(const char* letter) const {
    size_t n = 0;
    for (const auto& a : json["edges_assignment"]) n += a == letter;
    return n;
  }
};

TEST(FoldExport, AFoldedPatchValidatesWithTheReferencePackageAndCarriesItsFoldedShape) {
  ScratchDir dir;
  Workbench wb;
  ASSERT_TRUE(importText(wb, dir, squareWithValleyAndHole().dump()));
  // The "out" folder does not exist yet, so the export has to create it.
  ASSERT_TRUE(runCommand(wb, "ExportFOLD", dir / "out" / "square.fold"));
  // The first three characters are compared because the counts after "ok " vary with the mesh. The
  // streamed check runs the package a second time, but just when the comparison has failed.
  EXPECT_EQ(referenceCheck(dir / "out" / "square.fold").substr(0, 3), "ok ")
      << referenceCheck(dir / "out" / "square.fold");

  const ExportedFile file(dir / "out" / "square.fold");
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  EXPECT_EQ(file.json["file_creator"], "Corvane");
  EXPECT_EQ(file.json["frame_unit"], "unit");
  // With a single patch, the file's vertices are the mesh's vertices in the same order, which lets
  // the loop below look them up by mesh index.
  ASSERT_EQ(file.json["vertices_coords"].size(), mesh.n_vertices());
  ASSERT_EQ(file.json["edges_vertices"].size(), mesh.n_edges());
  ASSERT_EQ(file.json["faces_vertices"].size(), mesh.n_faces());
  const Json& folded = file.json["file_frames"][0];
  EXPECT_EQ(folded["frame_classes"], Json({"foldedForm"}));
  // Frame 0 is the flat pattern at the top level. Inheriting from it gives the folded frame the
  // same edges and faces, so it needs its own coordinates for the shape and little else.
  EXPECT_EQ(folded["frame_parent"], 0);
  EXPECT_EQ(folded["frame_inherit"], true);
  for (auto v : mesh.vertices()) {
    const Json& flat = file.json["vertices_coords"][v.idx()];
    // Compared without tolerance: the numbers must be written with enough digits to read back as
    // the same doubles.
    EXPECT_EQ(flat.get<std::vector<double>>(), std::vector<double>({mesh.uv(v).x(), mesh.uv(v).y()}));
    const auto& p = mesh.point(v);
    EXPECT_EQ(folded["vertices_coords"][v.idx()].get<std::vector<double>>(), std::vector<double>({p[0], p[1], p[2]}));
  }
  // Counts the two kinds of edge from the mesh itself. Inner edges that belong to no fold add
  // nothing to either count; in the file they must be neither "B" nor "V" and carry an angle of 0.
  size_t border = 0, foldEdges = 0;
  for (auto e : mesh.edges())
    (mesh.is_boundary(e) ? border : foldEdges) += mesh.is_boundary(e) || mesh.edgeFoldId(e) == 0;
  EXPECT_EQ(file.count("B"), border);
  EXPECT_EQ(file.count("V"), foldEdges);
  EXPECT_EQ(file.count("M"), 0u);
  for (size_t e = 0; e < file.json["edges_assignment"].size(); ++e)
    EXPECT_EQ(file.json["edges_foldAngle"][e].get<double>(), file.json["edges_assignment"][e] == "V" ? 90.0 : 0.0);
}

TEST(FoldExport, NothingToExportOrANumberThatWouldNotReadBackWritesNothing) {
  ScratchDir dir;
  Workbench wb;
  ConsoleCapture console;
  EXPECT_FALSE(runCommand(wb, "ExportFOLD", dir / "empty.fold"));
  EXPECT_NE(console.err().find("nothing to export: the design has no patch"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "empty.fold"));

  ASSERT_TRUE(importText(wb, dir, squareWithValleyAndHole().dump()));
  writeFile(dir / "kept.fold", "what was there");
  CSheetMesh& mesh = *wb.scene->meshes[0];
  // One bad height in the folded shape is enough to refuse the whole file, and the message must
  // name the patch and the vertex.
  mesh.point(mesh.vertex_handle(3))[2] = NAN;
  EXPECT_FALSE(exportFoldFile(*wb.scene, (dir / "kept.fold").string()));
  EXPECT_NE(console.err().find((dir / "kept.fold").string() + ": not written: a number is not finite or beyond ±1e15 "
                                                              "(patch 0, vertex 3)"),
            std::string::npos)
      << console.err();
  // The old contents survive, so the numbers have to be checked before the target is opened for
  // writing.
  EXPECT_EQ(readFile(dir / "kept.fold"), "what was there");
}

// A design of two patches on top of each other in the flat layout, one with a soft fold: both come
// back as they were, and a second round changes nothing more.
TEST(FoldExport, ImportExportImportGivesTheSameOutlinesAndFolds) {
  ScratchDir dir;
  Workbench first;
  Json soft = squareWithValleyAndHole();
  // Eleven widths, one for each edge; just the valley at edge 10 is soft.
  soft["edges_corvane:foldWidth"] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.3};
  soft["edges_foldAngle"][10] = 45;
  ASSERT_TRUE(importText(first, dir, squareWithValleyAndHole().dump(), "a.fold"));
  ASSERT_TRUE(importText(first, dir, soft.dump(), "b.fold"));
  // A second import adds a patch beside the first and does not replace it.
  ASSERT_EQ(first.scene->patchCount(), 2);
  EXPECT_EQ(first.scene->folds[1][0].width, 0.3);
  ASSERT_TRUE(runCommand(first, "ExportFOLD", dir / "first.fold"));
  EXPECT_EQ(referenceCheck(dir / "first.fold").substr(0, 3), "ok ") << referenceCheck(dir / "first.fold");

  // Each round starts in a new workbench, so what is compared can have come from the exported file
  // alone.
  Workbench second;
  ASSERT_TRUE(runCommand(second, "ImportFOLD", dir / "first.fold"));
  expectSameDesign(*second.scene, *first.scene);
  ASSERT_TRUE(runCommand(second, "ExportFOLD", dir / "second.fold"));
  Workbench third;
  ASSERT_TRUE(runCommand(third, "ImportFOLD", dir / "second.fold"));
  expectSameDesign(*third.scene, *second.scene);
  for (int p = 0; p < 2; ++p) {
    // Stricter than the comparison above: after the first round the outlines must be equal point
    // for point and the meshes have as many vertices, so repeated round trips do not drift.
    EXPECT_EQ(third.scene->outlines[p], second.scene->outlines[p]);
    EXPECT_EQ(third.scene->meshes[p]->n_vertices(), second.scene->meshes[p]->n_vertices());
  }
}

// The Miura-ori of the examples is rigidly foldable: every vertex closes with the file's angles,
// so each crease, folded, turns by its own angle.
TEST(FoldImport, TheMiuraOriFoldsEveryCreaseToItsFileAngle) {
  Workbench wb;
  ASSERT_TRUE(runCommand(wb, "ImportFOLD", sourceDir() / "examples/miura/miura.fold"));
  ASSERT_EQ(wb.scene->patchCount(), 1);
  const auto& folds = wb.scene->folds[0];
  EXPECT_EQ(folds.size(), 24u);
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  int measured = 0;
  for (auto e : mesh.edges()) {
    const int fold = mesh.edgeFoldId(e);
    // A negative id marks an edge that belongs to no fold; these have no angle of their own to
    // compare.
    if (mesh.is_boundary(e) || fold < 0) continue;
    ++measured;
    EXPECT_NEAR(measuredFoldDegrees(mesh, e), folds[fold].angle * 180 / kPi, 1) << "fold " << fold;
  }
  // More than two measured mesh edges per fold on average, 24 times 2, so the loop cannot have
  // passed on a handful of edges.
  EXPECT_GT(measured, 48);
  const Json file = Json::parse(readFile(sourceDir() / "examples/miura/miura.fold"));
  std::vector<double> fileAngles;
  for (size_t e = 0; e < file["edges_foldAngle"].size(); ++e)
    if (file["edges_assignment"][e] != "B") fileAngles.push_back(file["edges_foldAngle"][e]);
  // Equal counts mean that no creases of this file were joined, so fold f is the file's f-th edge
  // that is not border, and the angles can be compared by position.
  ASSERT_EQ(fileAngles.size(), folds.size());
  for (size_t f = 0; f < folds.size(); ++f) EXPECT_NEAR(folds[f].angle * 180 / kPi, fileAngles[f], 1e-12);
}

// The work an import may take is judged from the plan before meshing: its estimate must not fall
// short of the triangles the meshes get (or a file could mesh more than the plan allows), nor be so
// far above that it refuses patterns well within the budget.
TEST(FoldImport, ThePlannedTrianglesBoundTheMeshesTheImportMakes) {
  struct PlanCase {
    const char* name;
    std::string text;
  };
  const PlanCase cases[] = {
      {"square with a valley and a hole", squareWithValleyAndHole().dump()},
      {"two valleys 0.4 apart", withValleyBeside(0.4)},
      {"miura", readFile(sourceDir() / "examples/miura/miura.fold")},
      {"a border of 1000 short edges", finelyDividedSquare(250)},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    FoldDocument document;
    ASSERT_TRUE(parseFoldDocument(c.text, c.name, document));
    std::vector<CreasePatch> patches;
    std::string problem;
    ASSERT_TRUE(creasePatches(document, 1, patches, problem)) << problem;
    // A new workbench for each case: the plan reads its mesh resolution, and the import below
    // meshes with the same setting, so the two can be compared.
    Workbench wb;
    CreaseMeshPlan plan;
    ASSERT_TRUE(planCreaseMeshes(patches, wb.sheetParams.meshReso, plan, problem)) << problem;
    ScratchDir dir;
    ASSERT_TRUE(importText(wb, dir, c.text));
    size_t triangles = 0;
    for (int p = 0; p < wb.scene->patchCount(); ++p) {
      // The import must mesh each patch at the very resolution the plan chose; otherwise the
      // estimate would be about other meshes.
      EXPECT_EQ(wb.scene->meshes[p]->reso, plan.resos[p]);
      triangles += wb.scene->meshes[p]->n_faces();
    }
    EXPECT_GE(plan.triangles, triangles);
    // Together the bounds allow an estimate from 1 to 2 times the real count: for 1000 triangles,
    // from 1000 to 2000.
    EXPECT_LE(plan.triangles, 2.0 * triangles);
  }
}

TEST(FoldCli, TheExampleImportsFoldsAndExportsAFileTheReferencePackageTakes) {
  ScratchDir dir;
  const std::string example = (sourceDir() / "examples/miura/miura.fold").string();
  // The program runs in the scratch folder, so the relative name out/miura.fold ends up there,
  // where the next check looks for it. The example is given by its full path for the same reason.
  const testing::CliRun run =
      testing::runCli(dir.path(), {"-q", "ImportFOLD=" + example, "--fold-file=out/miura.fold"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(referenceCheck(dir / "out" / "miura.fold").substr(0, 3), "ok ")
      << referenceCheck(dir / "out" / "miura.fold");
  // An empty name after the equals sign is a usage error with exit status 2, and the message names
  // the option.
  const testing::CliRun bad = testing::runCli(dir.path(), {"--fold-file="});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--fold-file needs a file name"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace corvane
