/*
 * Follows fold settings from the strokes of a scene to the vertices of a patch's sheet and on to
 * an SVG drawing. The tests share addTwoFoldPatch, which meshes a patch with two folds of opposite
 * angle sign, so the sign at a vertex tells which fold its value came from. pushFoldParams copies
 * the strokes' angles and widths to the patch, and the tests call it before they run
 * calcFoldField. Loading a project has to do this set-up by itself.
 */
#include "model/fold_params.h"

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "files/fold_field_svg.h"
#include "files/project_file.h"
#include "meshing/patch_sheet.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::ScratchDir;

FoldStroke straightFold(double angle, double width, const Vec2& from, const Vec2& to) {
  FoldStroke stroke;
  stroke.angle = angle;
  stroke.width = width;
  stroke.points = {from, to};
  // The normals are computed from the points, so this has to follow the assignment above.
  updateFoldNormals(stroke);
  return stroke;
}

//  (0,2) +-----------------------+ (4,2)
//        |     ==== fold 0 ====  |   y = 1.5
//        |     ==== fold 1 ====  |   y = 0.5
//  (0,0) +-----------------------+ (4,0)
void addTwoFoldPatch(Scene& scene, const SheetParams& params) {
  scene.reso = 0.25;
  // One entry goes into each of the outline, fold and sewing-arc lists, so index 0 stands for this
  // patch in all three.
  scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(4, 0), Vec2(4, 2), Vec2(0, 2)}});
  // A stroke's place in this list is the fold id that vertexFoldId reports: 0 for y = 1.5, 1 for y
  // = 0.5.
  scene.folds.push_back(
      {straightFold(0.7, 0.3, Vec2(1, 1.5), Vec2(3, 1.5)), straightFold(-1.1, 0.6, Vec2(1, 0.5), Vec2(3, 0.5))});
  scene.sewingArcs.emplace_back();
  ASSERT_GT(buildPatchSheet(scene, 0, params), 0);
}

TEST(FoldParams, PushHandsEveryStrokesAngleAndWidthToTheSheetPatch) {
  ConsoleCapture capture;
  Workbench wb;
  Scene& scene = *wb.scene;
  addTwoFoldPatch(scene, wb.sheetParams);
  SheetPatch& patch = *scene.sheetPatches[0];
  const CSheetMesh& mesh = *scene.meshes[0];
  ASSERT_EQ(mesh.meshFoldEdges.size(), 2u);
  // Three stale values against two strokes: the push must replace the list, since overwriting only
  // the first two would leave a 9 at the end.
  patch.foldAngles = {9, 9, 9};
  ASSERT_TRUE(pushFoldParams(0, scene));
  EXPECT_EQ(patch.foldAngles, (std::vector<double>{0.7, -1.1}));
  EXPECT_EQ(mesh.foldWidthFactors, (std::vector<double>{0.3, 0.6}));
  int onFolds = 0;
  for (auto v : mesh.vertices()) {
    const int id = mesh.vertexFoldId(v);
    if (id < 0) continue;
    ++onFolds;
    // Widths are stored scaled, angles as given: a vertex on fold 1 gets 0.6 * widthAnisoLength
    // and -1.1.
    EXPECT_DOUBLE_EQ(patch.foldWidth[v.idx()], mesh.widthAnisoLength * scene.folds[0][id].width);
    EXPECT_DOUBLE_EQ(patch.foldAngle[v.idx()], scene.folds[0][id].angle);
  }
  EXPECT_GT(onFolds, 4);
  EXPECT_FALSE(pushFoldParams(1, scene));
  EXPECT_FALSE(pushFoldParams(-1, scene));
}

TEST(FoldParams, LoadingAProjectSetsUpTheFoldFieldOfEveryPatchWithFolds) {
  ConsoleCapture capture;
  ScratchDir dir;
  Scene original;
  addTwoFoldPatch(original, SheetParams{});
  ASSERT_TRUE(saveProject(original, (dir / "bag.xml").string()));

  Workbench wb;
  wb.sheetParams.meshReso = 0.25;
  ASSERT_TRUE(loadProject(wb, (dir / "bag.xml").string()));
  const SheetPatch& patch = *wb.scene->sheetPatches[0];
  const CSheetMesh& mesh = *wb.scene->meshes[0];
  ASSERT_EQ(patch.foldAngles.size(), 2u);
  EXPECT_NEAR(patch.foldAngles[0], 0.7, 1e-5);
  EXPECT_NEAR(patch.foldAngles[1], -1.1, 1e-5);
  ASSERT_EQ(patch.influenceItems.size(), 2u);
  EXPECT_FALSE(patch.influenceItems[0].empty());
  EXPECT_FALSE(patch.influenceItems[1].empty());
  // A free vertex near fold 1 and far from fold 0 carries fold 1's direction and sign.
  int checked = 0;
  for (auto v : mesh.vertices()) {
    const Vec2 p = mesh.uv(v);
    // What passes this filter lies at y from 0.2 to 0.8, at most 0.3 from fold 1 and at least 0.7
    // from fold 0.
    if (mesh.vertexFoldId(v) != -1 || p.x() < 1 || p.x() > 3 || std::abs(p.y() - 0.5) > 0.3) continue;
    ++checked;
    EXPECT_NEAR(std::abs(patch.foldDir[v.idx()].x()), 1, 1e-6);
    EXPECT_LT(patch.foldAngle[v.idx()], 0);
  }
  EXPECT_GT(checked, 0);
}

TEST(FoldFieldCommand, GivesEveryPatchAUnitDirectionField) {
  ConsoleCapture capture;
  Workbench wb;
  Scene& scene = *wb.scene;
  addTwoFoldPatch(scene, wb.sheetParams);
  scene.outlines.push_back({Polyline{Vec2(5, 0), Vec2(6, 0), Vec2(6, 1), Vec2(5, 1)}});  // no fold
  // The empty entry keeps the fold list in step with the outlines. This patch also gets no push,
  // yet must end up with unit directions.
  scene.folds.emplace_back();
  scene.sewingArcs.emplace_back();
  ASSERT_GT(buildPatchSheet(scene, 1, wb.sheetParams), 0);
  ASSERT_TRUE(pushFoldParams(0, scene));

  const Command* command = findCommand("calcFoldField");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->id, 32801);
  EXPECT_EQ(command->file, CommandFile::None);
  EXPECT_TRUE(command->run(wb, ""));
  for (int p = 0; p < 2; ++p) {
    const SheetPatch& patch = *scene.sheetPatches[p];
    for (const Vec2& dir : patch.foldDir) EXPECT_NEAR(dir.norm(), 1, 1e-9) << "patch " << p;
  }
  // Both folds run along u: the field between them does too.
  const SheetPatch& folded = *scene.sheetPatches[0];
  const CSheetMesh& mesh = *scene.meshes[0];
  // In the band 0.7 < y < 1.3, a unit direction whose y part stays below 0.2 is within about 12
  // degrees of the u axis.
  for (auto v : mesh.vertices())
    if (std::abs(mesh.uv(v).y() - 1) < 0.3 && mesh.uv(v).x() > 1 && mesh.uv(v).x() < 3)
      EXPECT_LT(std::abs(folded.foldDir[v.idx()].y()), 0.2);
}

size_t countOf(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(FoldFieldSvg, OneGlyphPerVertexAndOnePolygonPerFace) {
  ConsoleCapture capture;
  ScratchDir dir;
  Workbench wb;
  Scene& scene = *wb.scene;
  addTwoFoldPatch(scene, wb.sheetParams);
  ASSERT_TRUE(pushFoldParams(0, scene));
  ASSERT_TRUE(findCommand("calcFoldField")->run(wb, ""));
  const CSheetMesh& mesh = *scene.meshes[0];
  const std::string path = (dir / "field_0.svg").string();
  ASSERT_TRUE(writeFoldFieldSvg(mesh, *scene.sheetPatches[0], path));
  const std::string svg = testing::readFile(path);
  EXPECT_EQ(countOf(svg, "<line "), mesh.n_vertices());
  EXPECT_EQ(countOf(svg, "<polygon "), mesh.n_faces());
  EXPECT_EQ(countOf(svg, "</svg>"), 1u);

  capture.clear();
  // The directory "missing" is never created, so opening the file fails and the system's error
  // text ends the message.
  const std::string bad = (dir / "missing" / "field.svg").string();
  EXPECT_FALSE(writeFoldFieldSvg(mesh, *scene.sheetPatches[0], bad));
  EXPECT_EQ(capture.err(), "Failed to save file to : " + bad + " (No such file or directory)\n");
}

}  // namespace
}  // namespace corvane
