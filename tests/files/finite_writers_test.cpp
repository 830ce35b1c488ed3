// The scene-side writers of numbers (sketch and project files, the fold-field SVG) refuse a value
// that is not finite: a message naming the file and the line, nothing written, previous files kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "files/fold_field_svg.h"
#include "files/project_file.h"
#include "files/sketch_file.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_fixtures.h"
#include "mesh/sheet_mesh.h"
#include "model/design_snapshot.h"
#include "model/scene.h"
#include "params/sheet_params.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// One triangle patch with one open fold; `angle` in radians.
Scene trianglePatch(double angle) {
  Scene scene;
  scene.reso = 0.5;
  scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}});
  FoldStroke fold;
  fold.angle = angle;
  fold.width = 0.5;
  fold.points = {Vec2(0, 0.25), Vec2(0.5, 0.25)};
  scene.folds.push_back({fold});
  scene.sewingArcs.emplace_back();
  return scene;
}

size_t entries(const fs::path& folder) { return std::distance(fs::directory_iterator(folder), {}); }

TEST(FiniteWriters, SketchFileRefusesANonFiniteAngle) {
  ScratchDir dir;
  const std::string path = (dir / "p.skt").string();
  ASSERT_TRUE(writeSketchFile(captureDesign(trianglePatch(0.5), SheetParams{}).patches[0], path));
  const std::string before = readFile(path);
  ConsoleCapture capture;
  EXPECT_FALSE(writeSketchFile(captureDesign(trianglePatch(kNan), SheetParams{}).patches[0], path));
  EXPECT_EQ(capture.err(), path + ": not written: 1 number is not finite, in line 6: 2 nan 0.5\n");
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(FiniteWriters, ProjectSaveFailsOnANonFiniteSketchOrResolution) {
  ScratchDir dir;
  const std::string project = (dir / "bag.xml").string();
  ASSERT_TRUE(saveProject(trianglePatch(0.5), project));
  const std::string projectBefore = readFile(project);
  const std::string sketch = (dir / "shape2d" / "bag_0.skt").string();
  const std::string sketchBefore = readFile(sketch);

  Scene badPoint = trianglePatch(0.5);
  badPoint.outlines[0][0][1] = Vec2(1, kNan);
  ConsoleCapture capture;
  EXPECT_FALSE(saveProject(badPoint, project));
  // A re-save writes patch 0's sketch under the next generation's name, which the message names.
  const std::string staged = (dir / "shape2d" / "bag_0.1.skt").string();
  EXPECT_EQ(capture.err(),
            staged + ": not written: 1 number is not finite, in line 4: 1 nan\nsave sketches " + staged + " failed\n");

  Scene badReso = trianglePatch(0.5);
  badReso.reso = kNan;  // no mesh: the scene's resolution is written
  capture.clear();
  EXPECT_FALSE(saveProject(badReso, project));
  EXPECT_EQ(capture.err(), project + ": not written: 1 number is not finite, in line 4: <reso>nan</reso>\n");

  EXPECT_EQ(readFile(project), projectBefore);
  EXPECT_EQ(readFile(sketch), sketchBefore);
  EXPECT_EQ(entries(dir.path()), 2u);  // bag.xml and shape2d
  EXPECT_EQ(entries(dir / "shape2d"), 1u);
}

TEST(FiniteWriters, FoldFieldSvgRefusesANonFiniteDirectionOrAngle) {
  ConsoleCapture capture;
  CSheetMesh mesh(testing::gridTriangulation(1, 1), 1.0, SheetParams());
  SheetPatch patch(&mesh);
  patch.foldDir.assign(mesh.n_vertices(), Vec2(1, 0));
  patch.foldAngle.assign(mesh.n_vertices(), 0.5);
  ScratchDir dir;
  const std::string path = (dir / "field.svg").string();
  ASSERT_TRUE(writeFoldFieldSvg(mesh, patch, path));
  const std::string before = readFile(path);
  // Lines 1-2: header and face group; 3-4: the two faces; 5-6: the glyph group; 7-10: the glyphs.
  patch.foldAngle[2] = kNan;  // shown only as a colour
  capture.clear();
  EXPECT_FALSE(writeFoldFieldSvg(mesh, patch, path));
  EXPECT_EQ(capture.err().rfind(path + ": not written: 1 number is not finite, in line 9: <line x1=", 0), 0u)
      << capture.err();
  patch.foldAngle[2] = 0.5;
  patch.foldDir[1] = Vec2(kNan, 0);
  capture.clear();
  EXPECT_FALSE(writeFoldFieldSvg(mesh, patch, path));
  EXPECT_EQ(
      capture.err().rfind(path + ": not written: 2 numbers are not finite, the first in line 8: <line x1=\"nan\"", 0),
      0u)
      << capture.err();
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(entries(dir.path()), 1u);
}

}  // namespace
}  // namespace corvane
