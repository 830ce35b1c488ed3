// Base geometry in projects and the commands that make base grids: the pouch example wrapped round
// the sample cylinder, saving and loading ".base" files, "createBaseGrid" and "loadRelaxGridize".

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "commands/base_grid_commands.h"
#include "commands/command_table.h"
#include "files/project_file.h"
#include "mesh/base_fixtures.h"
#include "mesh/base_grid_file.h"
#include "mesh/base_grid_sample.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

const fs::path kPouch = testing::sourceDir() / "examples" / "pouch" / "pouch.xml";

bool loadQuiet(Workbench& wb, const fs::path& project) {
  ConsoleCapture capture;
  const bool loaded = loadProject(wb, project.string());
  EXPECT_EQ(capture.err(), "");
  return loaded;
}

TEST(BaseGeometry, PouchRestsOnTheCylinderWithItsSidesSewn) {
  Workbench wb;
  ASSERT_TRUE(loadQuiet(wb, kPouch));
  ASSERT_EQ(wb.scene->meshes.size(), 1u);
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  ASSERT_EQ(mesh.baseGrid, wb.scene->baseGeometries[0].get());
  EXPECT_EQ(mesh.baseGrid->size(), 61u);
  EXPECT_FALSE(mesh.flatBase);
  testing::expectRadialOrthonormalFrames(mesh);
  // Every boundary vertex of the left side is sewn to the right side at the same height.
  int sides = 0;
  for (const SewPair& pair : mesh.sewPairs) {
    const Vec2 a = mesh.uv(OpenMesh::VertexHandle(pair.a)), b = mesh.uv(OpenMesh::VertexHandle(pair.b));
    EXPECT_NEAR(std::abs(a.x() - b.x()), 6, 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_EQ(pair.mode, 3);
    ++sides;
  }
  int leftBoundary = 0, partnered = 0;
  for (OpenMesh::VertexHandle v : mesh.vertices()) leftBoundary += mesh.is_boundary(v) && mesh.uv(v).x() == 0;
  for (const auto& [h, partner] : mesh.seamPartner) partnered += partner != -1;
  EXPECT_EQ(sides, leftBoundary);
  EXPECT_EQ(partnered, 2 * (leftBoundary - 1));
}

// A sheet without folds lies on its base: the pouch, wrapped round a cylinder that it covers
// without stretching, folds onto the base it was placed on, edge for edge, and folding again
// leaves it there.
TEST(BaseGeometry, PouchWithoutFoldsLiesOnItsBase) {
  Workbench wb;
  ASSERT_TRUE(loadQuiet(wb, kPouch));
  CSheetMesh& mesh = *wb.scene->meshes[0];
  ASSERT_TRUE(wb.scene->folds[0].empty());
  constexpr double kSize = 6;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    double farthest = 0, stretch = 0;
    for (OpenMesh::VertexHandle v : mesh.vertices()) {
      const auto& p = mesh.point(v);
      farthest = std::max(farthest, (Vec3(p[0], p[1], p[2]) - mesh.basePos(v)).norm());
    }
    for (auto e : mesh.edges()) {
      const auto h = mesh.halfedge_handle(e, 0);
      const auto a = mesh.from_vertex_handle(h), b = mesh.to_vertex_handle(h);
      const double base = (mesh.basePos(b) - mesh.basePos(a)).norm();
      stretch = std::max(stretch, std::abs((mesh.point(b) - mesh.point(a)).norm() - base) / base);
    }
    EXPECT_LT(farthest, 1e-3 * kSize);
    EXPECT_LT(stretch, 1e-3);
    ConsoleCapture quiet;
    ASSERT_TRUE(findCommand("doDeform")->run(wb, ""));
  }
}

TEST(BaseGeometry, SavedProjectKeepsItsBaseGrid) {
  Workbench wb;
  ASSERT_TRUE(loadQuiet(wb, kPouch));
  ScratchDir dir;
  ConsoleCapture capture;
  ASSERT_TRUE(saveProject(*wb.scene, (dir / "bag.xml").string()));
  EXPECT_EQ(capture.all(), "");
  EXPECT_EQ(readFile(dir / "bag.xml"),
            "<?xml version=1 ?>\n<PATCH>\n<sketchfile>shape2d\\bag_0.skt</sketchfile>\n<reso>0.2</reso>\n"
            "<basegeo>shape2d\\bag_0.base</basegeo>\n</PATCH>\n");
  EXPECT_EQ(readFile(dir / "shape2d" / "bag_0.base"),
            readFile(testing::sourceDir() / "examples" / "pouch" / "shape2d" / "pouch_0.base"));
  Workbench again;
  ASSERT_TRUE(loadQuiet(again, dir / "bag.xml"));
  const CSheetMesh& a = *wb.scene->meshes[0];
  const CSheetMesh& b = *again.scene->meshes[0];
  EXPECT_FALSE(b.flatBase);
  EXPECT_EQ(b.sewPairs, a.sewPairs);
  EXPECT_EQ(b.seamPartner, a.seamPartner);
  ASSERT_EQ(b.n_vertices(), a.n_vertices());
  for (OpenMesh::VertexHandle v : a.vertices()) EXPECT_LT((a.basePos(v) - b.basePos(v)).norm(), 1e-5);
}

TEST(BaseGeometry, AGridThatCannotBeWrittenFailsTheSave) {
  Workbench wb;
  ASSERT_TRUE(loadQuiet(wb, kPouch));
  // A grid with a short row cannot be written: reported, and nothing of the save is left, so the
  // pouch never reloads flat from a project that lost its grid.
  wb.scene->baseGeometries[0]->back().pop_back();
  ScratchDir dir;
  ConsoleCapture capture;
  EXPECT_FALSE(saveProject(*wb.scene, (dir / "bag.xml").string()));
  const std::string base = (dir / "shape2d" / "bag_0.base").string();
  EXPECT_NE(capture.err().find("save baseGeo " + base + " failed\n"), std::string::npos) << capture.err();
  EXPECT_FALSE(fs::exists(dir / "bag.xml"));
  EXPECT_TRUE(fs::is_empty(dir / "shape2d"));
}

TEST(BaseGeometry, UnreadableBaseFileFailsTheLoadAndLeavesTheDesign) {
  ScratchDir dir;
  writeFile(dir / "shape2d" / "p_0.skt",
            readFile(testing::sourceDir() / "examples" / "pouch" / "shape2d" / "pouch_0.skt"));
  writeFile(dir / "shape2d" / "p_0.base", "1 3\n0 0 0\n1 0 0\n2 0 0\n");
  std::string project = readFile(kPouch);
  for (size_t at; (at = project.find("pouch")) != std::string::npos;) project.replace(at, 5, "p");
  writeFile(dir / "p.xml", project);
  Workbench wb;
  ConsoleCapture capture;
  EXPECT_FALSE(loadProject(wb, (dir / "p.xml").string()));
  const std::string base = (dir / "shape2d" / "p_0.base").string();
  // Malformed, not missing: one message.
  EXPECT_EQ(capture.err(), "Bad base grid file " + base + ": 1 x 3 points (at least 2 x 2 needed)\n");
  EXPECT_EQ(wb.scene->patchCount(), 0);
  EXPECT_TRUE(wb.scene->meshes.empty());
}

TEST(BaseGeometry, CommandsAreInTheTableWithTheirFileDialogs) {
  struct Case {
    const char* name;
    int id;
    CommandFile file;
    const char* filter;
  };
  const Case cases[] = {
      {"createBaseGrid", 32823, CommandFile::Save, "BaseGeo Files (*.base)|*.base|All Files (*.*)|*.*||"},
      {"loadRelaxGridize", 32825, CommandFile::Open, "obj Files (*.obj)|*.obj|All Files (*.*)|*.*||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Command* command = findCommand(c.name);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->id, c.id);
    EXPECT_EQ(command->file, c.file);
    EXPECT_STREQ(command->filter, c.filter);
  }
}

TEST(BaseGeometry, CreateBaseGridWritesTheSampleMakingItsFolderAndReportsAFileItCannotCreate) {
  ScratchDir dir;
  ConsoleCapture capture;
  const Command* command = findCommand("createBaseGrid");
  ASSERT_NE(command, nullptr);
  Workbench wb;
  ASSERT_TRUE(command->run(wb, (dir / "c.base").string()));
  BaseGrid grid;
  ASSERT_EQ(readBaseGrid(grid, (dir / "c.base").string()), BaseGridRead::Read);
  EXPECT_EQ(grid.size(), 61u);
  EXPECT_EQ(grid[0].size(), 101u);
  EXPECT_EQ(capture.all(), "");
  // A missing folder is made; one that cannot be (a file stands there) fails with the reason.
  ASSERT_TRUE(command->run(wb, (dir / "new" / "folder" / "c.base").string()));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "new" / "folder" / "c.base"));
  writeFile(dir / "blocker", "");
  const std::string blocked = (dir / "blocker" / "c.base").string();
  capture.clear();
  EXPECT_FALSE(command->run(wb, blocked));
  EXPECT_NE(capture.all().find("Failed to save file to : " + blocked), std::string::npos) << capture.all();
}

// A 6 x 4 grid model rolled half round a cylinder in space, laid out flat by its "vt" lines.
std::string rolledModel() {
  return testing::gridModelObj(6, 4,
                               [](int i, int j) { return Vec3(2 * std::sin(0.5 * i), j, 2 - 2 * std::cos(0.5 * i)); });
}

TEST(BaseGeometry, LoadRelaxGridizeWritesA31By51GridBesideTheModel) {
  ScratchDir dir;
  writeFile(dir / "roll.obj", rolledModel());
  const Command* command = findCommand("loadRelaxGridize");
  ASSERT_NE(command, nullptr);
  Workbench wb;
  ConsoleCapture capture;
  ASSERT_TRUE(command->run(wb, (dir / "roll.obj").string())) << capture.all();
  ASSERT_NE(wb.auxMesh, nullptr);
  EXPECT_EQ(wb.auxMesh->n_vertices(), 35u);
  BaseGrid grid;
  ASSERT_EQ(readBaseGrid(grid, (dir / "roll.obj.base").string()), BaseGridRead::Read);
  ASSERT_EQ(grid.size(), 31u);
  ASSERT_EQ(grid[0].size(), 51u);
  // Relaxed toward its 6 x 4 layout: the grid's corners lie about as far apart as the layout's.
  EXPECT_NEAR((grid[30][0] - grid[0][0]).norm(), 6, 0.3);
  EXPECT_NEAR((grid[0][50] - grid[0][0]).norm(), 4, 0.3);
}

TEST(BaseGeometry, LoadRelaxGridizeFailuresAreReported) {
  ScratchDir dir;
  Workbench wb;
  ConsoleCapture capture;
  const std::string missing = (dir / "none.obj").string();
  EXPECT_FALSE(loadRelaxGridize(wb, missing));
  EXPECT_EQ(capture.out(), "Read mesh " + missing + " failed!\n");
  EXPECT_EQ(capture.err(), "Failed to open file: " + missing + " (No such file or directory)\n");
  EXPECT_EQ(wb.auxMesh, nullptr);

  // The ".base" cannot be created where a folder of that name stands.
  writeFile(dir / "roll.obj", rolledModel());
  writeFile(dir / "roll.obj.base" / "keep", "");
  capture.clear();
  EXPECT_FALSE(loadRelaxGridize(wb, (dir / "roll.obj").string()));
  EXPECT_NE(capture.out().find((dir / "roll.obj.base").string() + " is not a regular file\n"), std::string::npos)
      << capture.out();
  EXPECT_EQ(wb.auxMesh, nullptr);  // the relaxed model is taken only with its grid written

  writeFile(dir / "points.obj", "v 0 0 0\nv 1 0 0\n");
  capture.clear();
  EXPECT_FALSE(loadRelaxGridize(wb, (dir / "points.obj").string()));
  EXPECT_NE(capture.err().find("has no faces to grid"), std::string::npos);
}

//   3---4---5
//   | / | / |    two cells, laid out flat as they lie in space when "vt" i j follows "v" i j 0
//   0---1---2
constexpr const char* kTwoCellVertices = "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n";
constexpr const char* kTwoCellFaces = "f 1 2 5\nf 1 5 4\nf 2 3 6\nf 2 6 5\n";

std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += line;
  return text;
}

TEST(BaseGeometry, LoadRelaxGridizeRefusesAModelWithoutAUsableTextureLayout) {
  struct Case {
    const char* name;
    std::string obj;
    std::string reason;  // after "<obj>"
  };
  const std::string v = kTwoCellVertices, f = kTwoCellFaces;
  const Case cases[] = {
      {"no vt", v + f, ": no texture coordinates"},
      // Every corner names the one "vt"; it binds to vertex 0 alone.
      {"one shared vt", v + "vt 0.5 0.5\nf 1/1 2/1 5/1\nf 1/1 5/1 4/1\nf 2/1 3/1 6/1\nf 2/1 6/1 5/1\n",
       ": 4 of 4 faces have corners without texture coordinates"},
      {"vt all alike", v + repeated("vt 0.5 0.5\n", 6) + f, ": 4 of 4 faces have zero texture area"},
      {"vt on a line", v + repeated("vt 0 0\nvt 1 0\nvt 2 0\n", 2) + f, ": 4 of 4 faces have zero texture area"},
      {"vt of the first three vertices only", v + "vt 0 0\nvt 1 0\nvt 2 0\n" + f,
       ": 4 of 4 faces have corners without texture coordinates"},
      // Refused as the file is read: one infinite corner would stretch the sampled box without
      // end, and a span of 2e308 overflowed the texture-space index.
      {"vt not numbers", v + repeated("vt nan 0\n", 6) + f, " line 7: a number is not finite or beyond ±1e15"},
      {"one vt infinite", v + "vt 0 0\nvt 1 0\nvt inf 0\nvt 0 1\nvt 1 1\nvt 2 1\n" + f,
       " line 9: a number is not finite or beyond ±1e15"},
      {"vt spanning the doubles", v + "vt 0 0\nvt 1 0\nvt 1e308 0\nvt -1e308 1\nvt 1 1\nvt 2 1\n" + f,
       " line 9: a number is not finite or beyond ±1e15"},
      {"vt beyond a double", v + "vt 0 0\nvt 1 1e999\nvt 2 0\nvt 0 1\nvt 1 1\nvt 2 1\n" + f,
       " line 8: a number is not finite or beyond ±1e15"},
      {"a line over 1 MiB", v + "# " + std::string(size_t(1) << 20, 'x') + "\n" + f, " line 7: longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string obj = (dir / "m.obj").string();
    writeFile(obj, c.obj);
    Workbench wb;
    ConsoleCapture capture;
    EXPECT_FALSE(loadRelaxGridize(wb, obj));
    EXPECT_EQ(capture.err(), obj + c.reason + "\n");
    EXPECT_FALSE(fs::exists(obj + ".base"));
  }
}

// Every number of the ".base" file beside `obj`, which must exist and have 31 x 51 points.
std::vector<double> gridNumbers(const std::string& obj) {
  std::istringstream in(readFile(obj + ".base"));
  std::vector<double> numbers;
  for (std::string token; in >> token;) numbers.push_back(std::strtod(token.c_str(), nullptr));
  EXPECT_EQ(numbers.size(), 2 + 31 * 51 * 3u);
  return numbers;
}

//   4 x 2 cells in space an affine image of their layout, plus two flaps standing up from the
//   left cells' outer edges whose "vt" lie on those edges' lines, beyond the patch:
//
//   16 . 10---11--- ...       flaps (10, 11, 16) and (1, 0, 15): zero texture area
//         |  /|
//         | / |  ...
//   15 .  0---1--- ...
TEST(BaseGeometry, LoadRelaxGridizeLeavesFacesOfZeroTextureAreaOutOfTheGrid) {
  auto affine = [](double u, double v) { return Vec3(0.5 * u + 0.25 * v + 1, -v, 0.75 * u - 2); };
  std::string model = testing::gridModelObj(4, 2, [&](int i, int j) { return affine(i, j); });
  model += "v 0 0 3\nv 0 2 3\nvt -1 0\nvt -1 2\nf 2 1 16\nf 11 12 17\n";
  for (const int iterations : {0, 100}) {
    SCOPED_TRACE(iterations);
    ScratchDir dir;
    const std::string obj = (dir / "flaps.obj").string();
    writeFile(obj, model);
    Workbench wb;
    wb.sheetParams.iter = iterations;
    ConsoleCapture capture;
    ASSERT_TRUE(loadRelaxGridize(wb, obj)) << capture.all();
    EXPECT_EQ(capture.err(), "");
    EXPECT_NE(capture.out().find(obj + ": 2 of 18 faces have zero texture area: left out of the grid\n"),
              std::string::npos)
        << capture.out();
    const std::vector<double> numbers = gridNumbers(obj);
    for (double x : numbers) ASSERT_TRUE(std::isfinite(x));
    if (iterations > 0) continue;
    // Unrelaxed, every sample inside or beside the patch is the affine map of its uv (the box is
    // -1..4 by 0..2).
    for (int i = 0; i < 31; ++i)
      for (int j = 0; j < 51; ++j) {
        const Vec3 expected = affine(-1 + i * 5.0 / 30, j * 2.0 / 50);
        const double* p = &numbers[2 + 3 * (i * 51 + j)];
        EXPECT_LT((Vec3(p[0], p[1], p[2]) - expected).norm(), 1e-4 * (1 + expected.norm())) << i << ", " << j;
      }
  }
}

TEST(BaseGeometry, LoadRelaxGridizeGridsAQuadModelLikeItsTriangles) {
  ScratchDir dir;
  const auto roll = [](int i, int j) { return Vec3(2 * std::sin(0.5 * i), j, 2 - 2 * std::cos(0.5 * i)); };
  writeFile(dir / "tri.obj", testing::gridModelObj(6, 4, roll));
  writeFile(dir / "quad.obj", testing::gridModelObj(6, 4, roll, true));
  Workbench wb;
  ConsoleCapture capture;
  ASSERT_TRUE(loadRelaxGridize(wb, (dir / "tri.obj").string())) << capture.all();
  ASSERT_TRUE(loadRelaxGridize(wb, (dir / "quad.obj").string())) << capture.all();
  EXPECT_EQ(wb.auxMesh->n_faces(), 48u);
  EXPECT_EQ(readFile(dir / "quad.obj.base"), readFile(dir / "tri.obj.base"));
  EXPECT_EQ(capture.err(), "");
}

TEST(BaseGeometry, LoadRelaxGridizeWritesNoPointThatIsNotFinite) {
  ScratchDir dir;
  const std::string obj = (dir / "m.obj").string();
  std::string model = testing::gridModelObj(2, 1, [](int i, int j) { return Vec3(i, j, 0); });
  model.replace(model.find("v 2.000000 1.000000"), 19, "v nan 1.000000");
  writeFile(obj, model);
  Workbench wb;
  ConsoleCapture capture;
  EXPECT_FALSE(loadRelaxGridize(wb, obj));
  EXPECT_EQ(capture.err(), obj + " line 6: a number is not finite or beyond ±1e15\n");
  EXPECT_FALSE(fs::exists(obj + ".base"));
}

//   2 .      the layout's box samples the far corner (1, 1) too: unrelaxed, the grid extends the
//   | \      triangle's plane z = 1e15 (u + v) there, to 2e15, beyond what a base grid may hold
//   0---1    (vertices 1 and 2 stand 1e15 high, within it)
TEST(BaseGeometry, LoadRelaxGridizeWritesOnlyAGridThatReadsBack) {
  ScratchDir dir;
  const std::string obj = (dir / "tall.obj").string();
  writeFile(obj, "v 0 0 0\nv 1 0 1e15\nv 0 1 1e15\nvt 0 0\nvt 1 0\nvt 0 1\nf 1 2 3\n");
  Workbench wb;
  wb.sheetParams.iter = 0;
  ConsoleCapture capture;
  EXPECT_FALSE(loadRelaxGridize(wb, obj));
  EXPECT_NE(capture.err().find(obj + ": "), std::string::npos) << capture.err();
  EXPECT_NE(capture.err().find(" of 1581 grid points would not read back: a number is not finite or beyond ±1e15\n"),
            std::string::npos)
      << capture.err();
  EXPECT_FALSE(fs::exists(obj + ".base"));
}

}  // namespace
}  // namespace corvane
