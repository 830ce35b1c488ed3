// A project read back is the design that was saved: the same files when saved again, the same
// meshes, nothing lost; and what is not a project leaves the design alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <utility>

#include "files/project_file.h"
#include "mesh/sheet_mesh.h"
#include "meshing/triangle_quality.h"
#include "model/workbench.h"
#include "numerics/polyline_ops.h"
#include "sketching/fold_snap.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::projectBytes;
using testing::readFile;
using testing::ScratchDir;

std::vector<size_t> vertexCounts(const Scene& scene) {
  std::vector<size_t> counts;
  for (const auto& mesh : scene.meshes) counts.push_back(mesh->n_vertices());
  return counts;
}

// The triangles of a flat mesh by their corners, in an order that does not depend on how the mesh
// numbers its vertices. Corners are rounded to 1e-12: where a fold ends on the outline, the node
// keeps whichever of the two coinciding points came first, and they may differ in the last bit.
std::vector<std::array<std::pair<double, double>, 3>> flatTriangles(const CSheetMesh& mesh) {
  std::vector<std::array<std::pair<double, double>, 3>> triangles;
  for (auto f : mesh.faces()) {
    std::array<std::pair<double, double>, 3> corners;
    int k = 0;
    for (auto v : mesh.fv_range(f))
      corners[k++] = {std::round(mesh.uv(v).x() * 1e12), std::round(mesh.uv(v).y() * 1e12)};
    std::sort(corners.begin(), corners.end());
    triangles.push_back(corners);
  }
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

// A design read back meshes as it was drawn: the same triangles at the same flat points.
void expectSameMesh(const CSheetMesh& read, const CSheetMesh& drawn) {
  EXPECT_EQ(read.n_vertices(), drawn.n_vertices());
  EXPECT_TRUE(flatTriangles(read) == flatTriangles(drawn));
}

// Design steps as the designer takes them, in design coordinates.
const SketchView kDesignSpace;

void drawPatch(Workbench& wb, double reso, Polyline outline) {
  wb.sheetParams.meshReso = reso;
  wb.scene->reso = reso;
  outline.push_back(outline.front());
  resamplePolyline(reso, outline);
  outline.pop_back();
  ASSERT_GT(createPatchFromStroke(
                outline, [](const Vec2& p) { return p; }, *wb.scene, wb.sheetParams),
            0);
}

void drawFold(Workbench& wb, double degrees, double width, const Polyline& points, bool closed = false) {
  snapQuery(*wb.scene, points.front(), true, kDesignSpace);
  snapQuery(*wb.scene, points.back(), false, kDesignSpace);
  SheetParams params = wb.sheetParams;
  params.currentFoldAngle = degrees * std::numbers::pi / 180;
  params.currentFoldWidth = width;
  ASSERT_TRUE(addFoldStroke(points, *wb.scene, closed, params, kDesignSpace));
}

Polyline octagon(double radius) {
  Polyline loop;
  for (int k = 0; k < 8; ++k) {
    const double a = (22.5 + 45 * k) * std::numbers::pi / 180;
    loop.push_back(radius * Vec2(std::cos(a), std::sin(a)));
  }
  return loop;
}

// Two panels meshed at different resolutions, each with a fold.
void drawTwoPanels(Workbench& wb) {
  drawPatch(wb, 0.1, {Vec2(0, 0), Vec2(3, 0), Vec2(3, 2), Vec2(0, 2)});
  drawFold(wb, 90, 0.2, {Vec2(1.5, 0), Vec2(1.5, 2)});
  drawPatch(wb, 0.3, {Vec2(5, 0), Vec2(9, 0), Vec2(9, 3), Vec2(5, 3)});
  drawFold(wb, -60, 0, {Vec2(5, 1.5), Vec2(9, 1.5)});
}

TEST(ProjectRoundTrip, SavingWhatWasReadWritesTheSameFiles) {
  const fs::path examples = testing::sourceDir() / "examples";
  const struct {
    const char* name;
    fs::path project;  // empty: the two drawn panels
  } cases[] = {{"tote", examples / "tote" / "tote.xml"},
               {"pouch", examples / "pouch" / "pouch.xml"},
               {"box", examples / "box" / "box.xml"},
               {"pleat", examples / "pleat" / "pleat.xml"},
               {"two panels at two resolutions", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    ScratchDir dir;
    const fs::path first = dir / "first" / "bag.xml", second = dir / "second" / "bag.xml";
    Workbench original;
    if (c.project.empty())
      drawTwoPanels(original);
    else
      ASSERT_TRUE(loadProject(original, c.project.string()));
    ASSERT_TRUE(saveProject(*original.scene, first.string()));

    Workbench reread;
    ASSERT_TRUE(loadProject(reread, first.string())) << capture.err();
    ASSERT_EQ(reread.scene->meshes.size(), original.scene->meshes.size());
    for (size_t p = 0; p < original.scene->meshes.size(); ++p)
      expectSameMesh(*reread.scene->meshes[p], *original.scene->meshes[p]);
    ASSERT_TRUE(saveProject(*reread.scene, second.string()));
    EXPECT_EQ(projectBytes(second), projectBytes(first));

    Workbench again;
    ASSERT_TRUE(loadProject(again, second.string()));
    EXPECT_EQ(vertexCounts(*again.scene), vertexCounts(*reread.scene));
  }
}

TEST(ProjectRoundTrip, EachPatchIsMeshedAtItsOwnResolution) {
  ConsoleCapture capture;
  ScratchDir dir;
  Workbench drawn;
  drawTwoPanels(drawn);
  ASSERT_TRUE(saveProject(*drawn.scene, (dir / "bag.xml").string()));
  Workbench loaded;
  loaded.sheetParams.meshReso = 0.5;  // neither patch's resolution
  ASSERT_TRUE(loadProject(loaded, (dir / "bag.xml").string()));
  ASSERT_EQ(loaded.scene->meshes.size(), 2u);
  EXPECT_DOUBLE_EQ(loaded.scene->meshes[0]->reso, 0.1);
  EXPECT_DOUBLE_EQ(loaded.scene->meshes[1]->reso, 0.3);
  for (size_t p = 0; p < 2; ++p) expectSameMesh(*loaded.scene->meshes[p], *drawn.scene->meshes[p]);
}

// A rounded panel (no corner under 120 degrees) with a dart whose two ends land on one side of its
// outline: the border runs between the dart's ends and all the way round back.
TEST(ProjectRoundTrip, ARoundedPanelWithADartKeepsItsOutline) {
  ConsoleCapture capture;
  ScratchDir dir;
  Workbench drawn;
  drawPatch(drawn, 0.2, octagon(2));
  drawFold(drawn, 60, 0.2, {Vec2(-0.15, -1.8477), Vec2(-0.1, -1.0), Vec2(-0.05, -1.8477)});
  const CSheetMesh& before = *drawn.scene->meshes[0];
  const double area = testing::uvArea(before);
  EXPECT_NEAR(area, 2 * std::sqrt(2.0) * 4, 0.05);  // the octagon's area, 2 sqrt(2) r^2
  ASSERT_TRUE(saveProject(*drawn.scene, (dir / "dart.xml").string()));
  Workbench loaded;
  ASSERT_TRUE(loadProject(loaded, (dir / "dart.xml").string()));
  const CSheetMesh& after = *loaded.scene->meshes[0];
  expectSameMesh(after, before);
}

double smallestAngleDegrees(const CSheetMesh& mesh) {
  std::vector<Vec2> points;
  for (auto v : mesh.vertices()) points.push_back(mesh.uv(v));
  std::vector<std::array<int, 3>> triangles;
  for (auto f : mesh.faces()) {
    std::array<int, 3> t{};
    int k = 0;
    for (auto v : mesh.fv_range(f)) t[k++] = v.idx();
    triangles.push_back(t);
  }
  return testing::smallestAngleDegrees(points, triangles);
}

// A closed fold's closing side is cut like its other sides whether it was just drawn or read back.
TEST(ProjectRoundTrip, ASketchedClosedFoldMeshesAsItsReload) {
  ConsoleCapture capture;
  ScratchDir dir;
  Workbench drawn;
  const double reso = 0.1;
  drawPatch(drawn, reso, {Vec2(0, 0), Vec2(4, 0), Vec2(4, 3), Vec2(0, 3)});
  drawFold(drawn, 45, 0.2, {Vec2(1, 1), Vec2(3, 1), Vec2(3, 2), Vec2(1, 2)}, true);
  const FoldStroke& stroke = drawn.scene->folds[0][0];
  ASSERT_TRUE(stroke.closed);
  const Polyline& p = stroke.points;
  for (size_t i = 0; i < p.size(); ++i)
    EXPECT_LE((p[(i + 1) % p.size()] - p[i]).norm(), reso * 1.0001) << "side from point " << i;
  ASSERT_TRUE(saveProject(*drawn.scene, (dir / "loop.xml").string()));
  Workbench loaded;
  ASSERT_TRUE(loadProject(loaded, (dir / "loop.xml").string()));
  const CSheetMesh& a = *drawn.scene->meshes[0];
  const CSheetMesh& b = *loaded.scene->meshes[0];
  expectSameMesh(b, a);
  EXPECT_EQ(loaded.scene->folds[0][0].points.size(), p.size());
  // The fold's closing side is as finely cut as the rest: no long constrained edge, no sliver.
  for (const CSheetMesh* mesh : {&a, &b}) EXPECT_GT(smallestAngleDegrees(*mesh), 15);
}

TEST(ProjectRoundTrip, WhatIsNotAProjectLeavesTheDesignAlone) {
  ScratchDir dir;
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"plain text", "a shopping list\n"},
               {"an OBJ model", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
               {"a sketch file", "1 0 0\n4\n0 0\n1 0\n1 1\n0 1\n"},
               {"an empty file", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    Workbench wb;
    drawTwoPanels(wb);
    const fs::path file = dir / "file.xml";
    testing::writeFile(file, c.text);
    capture.clear();
    EXPECT_FALSE(loadProject(wb, file.string()));
    EXPECT_EQ(capture.err(), "not a project file: " + file.string() + "\n");
    EXPECT_EQ(wb.scene->patchCount(), 2);
    EXPECT_EQ(wb.scene->meshes.size(), 2u);
  }
}

TEST(ProjectRoundTrip, ARelativePathLoads) {
  ConsoleCapture capture;
  ScratchDir dir;
  Workbench drawn;
  drawTwoPanels(drawn);
  ASSERT_TRUE(saveProject(*drawn.scene, (dir / "sub" / "bag.xml").string()));
  fs::current_path(dir.path());
  Workbench loaded;
  ASSERT_TRUE(loadProject(loaded, "sub/bag.xml")) << capture.err();
  EXPECT_EQ(loaded.scene->patchCount(), 2);
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(dir.path()));  // the working folder stays
  ASSERT_TRUE(loadProject(loaded, "sub/bag.xml")) << capture.err();
  EXPECT_EQ(loaded.scene->patchCount(), 2);
}

}  // namespace
}  // namespace corvane
