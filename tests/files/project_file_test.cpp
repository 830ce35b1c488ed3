/*
 * Exercises saving and loading of projects on real files in scratch folders. A sample scene is
 * written, compared with the expected text and read back, and hand-written project files probe
 * what the reader accepts and which message it gives when it refuses. Two rules run through the
 * tests: a failed load or save leaves the earlier design or files as they were, and the process's
 * working folder does not move. The last tests cover clearing a scene and the lifetime of the
 * shared workbench.
 */
#include "files/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// The whole content of a saved empty project, and the first line put before the hand-written ones.
constexpr const char* kDeclaration = "<?xml version=1 ?>\n";
// A sketch file starts with the counts of outlines, folds and sewing arcs, then gives each outline
// as a point count and its points: here one outline of four points and nothing else.
constexpr const char* kSquare = "1 0 0\n4\n0 0\n1 0\n1 1\n0 1\n";

// A scene with every kind of content: an outline with a hole, an open and a closed fold, an arc.
void fillSampleScene(Scene& scene) {
  scene.reso = 0.25;
  // The third point has eight significant digits, so a writer that rounded to six would be caught.
  // The hole repeats its first point at the end, and the file keeps that repeat: its point count
  // is 4.
  scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(4, 0), Vec2(4, 3.1234567), Vec2(0, 3)},
                            Polyline{Vec2(1, 1), Vec2(1, 2), Vec2(2, 2), Vec2(1, 1)}});
  FoldStroke open;
  open.angle = 1.2345678;
  open.width = 0.3;
  open.points = {Vec2(0, 0.5), Vec2(4, 0.5)};
  FoldStroke closed;
  closed.closed = true;
  closed.angle = -0.5;
  closed.width = 0.25;
  closed.points = {Vec2(3, 2), Vec2(3.5, 2), Vec2(3.25, 2.5)};
  scene.folds.push_back({open, closed});
  scene.sewingArcs.push_back({Polyline{Vec2(0.1, 0.1), Vec2(0.2, 0.1)}, Polyline{}});
  scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}});
  // Outlines, folds and sewing arcs are parallel lists indexed by patch, so a patch without folds
  // or arcs still needs an empty entry in both.
  scene.folds.emplace_back();
  scene.sewingArcs.emplace_back();
}

// The tolerance is absolute near the origin and grows with distance: a point 4 away from it may be
// off by 5e-5. The size check comes first because the loop indexes both lists.
void expectNear(const Polyline& a, const Polyline& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_LT((a[i] - b[i]).norm(), 1e-5 * (1 + b[i].norm())) << "point " << i;
}

// With no patch to select, the selection after loading is -1 and not 0.
TEST(ProjectFile, EmptySceneRoundTrip) {
  ScratchDir dir;
  Scene empty;
  ASSERT_TRUE(saveProject(empty, (dir / "empty.xml").string()));
  EXPECT_EQ(readFile(dir / "empty.xml"), kDeclaration);
  Workbench wb;
  ASSERT_TRUE(loadProject(wb, (dir / "empty.xml").string()));
  EXPECT_EQ(wb.scene->patchCount(), 0);
  EXPECT_EQ(wb.scene->selectedPatch, -1);
}

TEST(ProjectFile, SaveWritesTheDocumentedFiles) {
  ScratchDir dir;
  Scene scene;
  fillSampleScene(scene);
  ConsoleCapture capture;
  ASSERT_TRUE(saveProject(scene, (dir / "bag.xml").string())) << capture.all();
  // The sketch path is written with a backslash although the file itself lies in the folder
  // shape2d. The sample has no meshes, so both blocks carry the scene's own resolution, 0.25.
  EXPECT_EQ(readFile(dir / "bag.xml"),
            "<?xml version=1 ?>\n"
            "<PATCH>\n<sketchfile>shape2d\\bag_0.skt</sketchfile>\n<reso>0.25</reso>\n</PATCH>\n"
            "<PATCH>\n<sketchfile>shape2d\\bag_1.skt</sketchfile>\n<reso>0.25</reso>\n</PATCH>\n");
  EXPECT_EQ(readFile(dir / "shape2d" / "bag_1.skt"), "1 0 0\n3\n0 0\n1 0\n0 1\n");
  // The first 46 characters reach from the counts to the third point of the hole; the folds and
  // arcs after them are checked by the round trip in the next test.
  EXPECT_EQ(readFile(dir / "shape2d" / "bag_0.skt").substr(0, 46),
            "2 2 2\n4\n0 0\n4 0\n4 3.1234567\n0 3\n4\n1 1\n1 2\n2 2\n");
  // Nothing but the three files: the temporary files are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shape2d"), fs::directory_iterator()), 2);
  EXPECT_TRUE(capture.all().empty());
}

TEST(ProjectFile, SavedProjectLoadsBackToTheSameScene) {
  ScratchDir dir;
  Scene original;
  fillSampleScene(original);
  original.reso = 100;  // stored with every patch: no resampling, points come back as written
  ASSERT_TRUE(saveProject(original, (dir / "bag.xml").string()));

  Workbench wb;
  ASSERT_TRUE(loadProject(wb, (dir / "bag.xml").string()));
  const Scene& loaded = *wb.scene;
  ASSERT_EQ(loaded.patchCount(), 2);
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(loaded.outlines[p].size(), original.outlines[p].size());
    for (size_t l = 0; l < loaded.outlines[p].size(); ++l) expectNear(loaded.outlines[p][l], original.outlines[p][l]);
    ASSERT_EQ(loaded.folds[p].size(), original.folds[p].size());
    for (size_t f = 0; f < loaded.folds[p].size(); ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(loaded.folds[p][f].closed, original.folds[p][f].closed);
      // Angles may move by up to 1e-5 on the way through the file, while the widths, short
      // decimals, have to come back exactly.
      EXPECT_NEAR(loaded.folds[p][f].angle, original.folds[p][f].angle, 1e-5);
      EXPECT_DOUBLE_EQ(loaded.folds[p][f].width, original.folds[p][f].width);
      expectNear(loaded.folds[p][f].points, original.folds[p][f].points);
    }
  }
  // The zero-point arc is written as "0 " and dropped on reading.
  ASSERT_EQ(loaded.sewingArcs[0].size(), 1u);
  expectNear(loaded.sewingArcs[0][0], original.sewingArcs[0][0]);
  // Loading selects the first patch, and the scene takes over the resolution stored in the file.
  EXPECT_EQ(loaded.selectedPatch, 0);
  EXPECT_DOUBLE_EQ(loaded.reso, 100);
}

TEST(ProjectFile, EachBlockMeshesItsPatchAtItsOwnResolution) {
  ScratchDir dir;
  // A 4 x 2 rectangle with one straight fold from (0, 0) to (2, 0).
  const std::string sketch = "1 1 0\n4\n-1 -1\n3 -1\n3 1\n-1 1\n2 90 0.5\n0 0\n2 0\n";
  for (const char* name : {"a.skt", "b.skt", "c.skt"}) writeFile(dir / "shape2d" / name, sketch);
  // The "reso" of a block counts wherever it stands; a block without one keeps the one before.
  writeFile(dir / "p.xml", std::string(kDeclaration) +
                               "<PATCH>\n<sketchfile>shape2d\\a.skt</sketchfile>\n<reso>0.5</reso>\n</PATCH>\n"
                               "<PATCH>\n<reso>0.25</reso>\n<sketchfile>shape2d/b.skt</sketchfile>\n</PATCH>\n"
                               "<PATCH>\n<sketchfile>shape2d/c.skt</sketchfile>\n</PATCH>\n");
  Workbench wb;
  // Differs from both resolutions in the file, so a block that wrongly fell back to this setting
  // would show: its fold would have 2 / 1 + 1 = 3 points.
  wb.sheetParams.meshReso = 1.0;
  ConsoleCapture capture;
  ASSERT_TRUE(loadProject(wb, (dir / "p.xml").string())) << capture.all();
  ASSERT_EQ(wb.scene->patchCount(), 3);
  // The fold, 2 long, in pieces of exactly the resolution.
  EXPECT_EQ(wb.scene->folds[0][0].points.size(), 5u);
  // 2 / 0.25 = 8 pieces, hence 9 points; at 0.5 it is 4 pieces and 5 points. The third patch
  // inherits 0.25 from the block before it.
  EXPECT_EQ(wb.scene->folds[1][0].points.size(), 9u);
  EXPECT_EQ(wb.scene->folds[2][0].points.size(), 9u);
  EXPECT_DOUBLE_EQ(wb.scene->meshes[0]->reso, 0.5);
  EXPECT_DOUBLE_EQ(wb.scene->meshes[1]->reso, 0.25);
  EXPECT_DOUBLE_EQ(wb.scene->meshes[2]->reso, 0.25);
  // The scene ends up with the resolution that was last in force.
  EXPECT_DOUBLE_EQ(wb.scene->reso, 0.25);
}

// Each input has to load without a word on the error stream; only the number of patches differs.
TEST(ProjectFile, ReaderToleratesWhatTheWriterNeverWrites) {
  struct Case {
    const char* name;
    std::string project;
    int patches;
  };
  const std::string sketch = "<sketchfile> shape2d\\s.skt  </sketchfile>";
  // A tag has to match exactly: "<PATCH >" with its blank does not open a second block, so the
  // list ends with one patch. Each sketchfile element makes a patch of its own, so two in one
  // block give two.
  const Case cases[] = {
      {"shapefile and foldfile ignored",
       "<PATCH><shapefile>x.obj</shapefile>" + sketch + "<foldfile>y <b>z</b></foldfile></PATCH>", 1},
      {"blank lines and text between tags", "\n\nsome text\n<PATCH>\n\n  junk " + sketch + " more\n</PATCH>\n\n", 1},
      {"trailing blank ends the list", "<PATCH>" + sketch + "</PATCH><PATCH >" + sketch + "</PATCH>", 1},
      {"two sketches in one block", "<PATCH>" + sketch + sketch + "</PATCH>", 2},
      {"no PATCH at all", "<other>" + sketch + "</other>", 0},
      {"aniso after a sketch", "<PATCH>" + sketch + "<aniso>1 0.5</aniso></PATCH>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    writeFile(dir / "shape2d" / "s.skt", kSquare);
    writeFile(dir / "p.xml", kDeclaration + c.project);
    Workbench wb;
    ConsoleCapture capture;
    EXPECT_TRUE(loadProject(wb, (dir / "p.xml").string())) << capture.all();
    EXPECT_EQ(wb.scene->patchCount(), c.patches);
    EXPECT_TRUE(capture.err().empty()) << capture.err();
  }
}

// Each case compares the whole error output, so a second or a vaguer message fails as well, and
// then checks that the scene still saves to the same sketches.
TEST(ProjectFile, AFailedLoadNamesItsCauseAndLeavesTheOpenDesignAsItWas) {
  struct Case {
    const char* name;
    std::string project;
    std::string message;  // expected on the console; "$" stands for the scratch folder
  };
  const std::string good = "<PATCH><sketchfile>shape2d\\s.skt</sketchfile></PATCH>";
  // Several faults stand behind a good block, so the reader has already accepted a patch when it
  // fails; that patch must not reach the open scene.
  const Case cases[] = {
      {"missing second sketch file", good + "<PATCH><sketchfile>shape2d\\gone.skt</sketchfile></PATCH>" + good,
       "no file \"$/shape2d/gone.skt\" detected\n"},
      {"missing base geometry",
       "<PATCH><sketchfile>shape2d\\s.skt</sketchfile><basegeo>shape2d\\b.base</basegeo></PATCH>",
       "no file \"$/shape2d/b.base\" detected\n"},
      {"closing tag never comes", "<PATCH><sketchfile>shape2d\\s.skt",
       "$/p.xml: ends inside a PATCH block (element <sketchfile> has no closing tag)\n"},
      {"reso never closed", good + "<PATCH><reso>0.2",
       "$/p.xml: ends inside a PATCH block (element <reso> has no closing tag)\n"},
      {"cut after an element", good + "<PATCH><sketchfile>shape2d\\s.skt</sketchfile>\n",
       "$/p.xml: ends inside a PATCH block\n"},
      {"cut inside the closing tag", good + "<PATCH><sketchfile>shape2d\\s.skt</sketchfile></PAT",
       "$/p.xml: ends inside a PATCH block\n"},
      {"cut inside the next block's tag", good + "<PAT", "$/p.xml: ends inside a tag\n"},
      {"aniso before any sketch", "<PATCH><aniso>1 2</aniso>" + good,
       "Element <aniso> before any sketchfile in $/p.xml\n"},
      {"basegeo before any sketch", "<PATCH><basegeo>x</basegeo></PATCH>",
       "Element <basegeo> before any sketchfile in $/p.xml\n"},
      {"closing PATCH before any sketch", "<PATCH></PATCH>" + good,
       "Element </PATCH> before any sketchfile in $/p.xml\n"},
      {"bad reso", good + "<PATCH><reso>abc</reso></PATCH>", "Bad value \"abc\" in element <reso> of $/p.xml\n"},
      {"zero reso", "<PATCH><reso>0</reso></PATCH>", "Bad value \"0\" in element <reso> of $/p.xml\n"},
      {"aniso with one number", good + "<PATCH><aniso>1</aniso></PATCH>",
       "Bad value \"1\" in element <aniso> of $/p.xml\n"},
      {"malformed sketch", "<PATCH><sketchfile>shape2d\\bad.skt</sketchfile></PATCH>",
       "Bad sketch file $/shape2d/bad.skt: missing fold count\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    writeFile(dir / "shape2d" / "s.skt", kSquare);
    // Only the outline count is there, which makes the fold count the first thing the reader
    // misses.
    writeFile(dir / "shape2d" / "bad.skt", "1");
    writeFile(dir / "p.xml", kDeclaration + c.project);
    Workbench wb;
    fillSampleScene(*wb.scene);
    // The saved sketches serve as a picture of the design before the load. The later save uses
    // another name, because saving again under the same one would give patch 0's sketch a new file
    // name.
    ASSERT_TRUE(saveProject(*wb.scene, (dir / "before.xml").string()));
    const fs::path folder = fs::current_path();
    ConsoleCapture capture;
    EXPECT_FALSE(loadProject(wb, (dir / "p.xml").string()));
    std::string expected = c.message;
    // Replaces one "$" per round until none is left, which ends only because the scratch folder's
    // path has no "$" in it.
    for (size_t at; (at = expected.find('$')) != std::string::npos;) expected.replace(at, 1, dir.path().string());
    EXPECT_EQ(capture.err(), expected);
    ASSERT_TRUE(saveProject(*wb.scene, (dir / "after.xml").string()));
    EXPECT_EQ(readFile(dir / "shape2d" / "after_0.skt"), readFile(dir / "shape2d" / "before_0.skt"));
    EXPECT_EQ(readFile(dir / "shape2d" / "after_1.skt"), readFile(dir / "shape2d" / "before_1.skt"));
    EXPECT_EQ(fs::current_path(), folder);
  }
}

TEST(ProjectFile, UnreadableProjectLeavesTheSceneUnchanged) {
  Workbench wb;
  fillSampleScene(*wb.scene);
  ConsoleCapture capture;
  EXPECT_FALSE(loadProject(wb, "/nonexistent/bag.xml"));
  EXPECT_EQ(capture.err(), "Failed to open file: /nonexistent/bag.xml\n");
  // Both patches of the sample are still there: the old scene is not cleared before the file can
  // be read.
  EXPECT_EQ(wb.scene->patchCount(), 2);
}

TEST(ProjectFile, LoadingDropsTheStaleSelectionAndKeepsTheWorkingFolder) {
  ScratchDir dir;
  writeFile(dir / "sub" / "shape2d" / "s.skt", kSquare);
  // The project lies one folder below the working folder, so a load that moved into the project's
  // folder and stayed there would be noticed.
  writeFile(dir / "sub" / "p.xml",
            std::string(kDeclaration) + "<PATCH><sketchfile>shape2d\\s.skt</sketchfile></PATCH>");
  fs::current_path(dir.path());
  Workbench wb;
  Scene& scene = *wb.scene;
  scene.selectedFolds = {3, 7};
  // All four get 2, a value that means something, so that finding -1 afterwards proves a reset.
  scene.snapStart = scene.snapEndSeg = scene.editIndex = scene.editKind = 2;
  ASSERT_TRUE(loadProject(wb, (dir / "sub" / "p.xml").string()));
  EXPECT_TRUE(scene.selectedFolds.empty());
  EXPECT_EQ(scene.snapStart, -1);
  EXPECT_EQ(scene.snapEndSeg, -1);
  EXPECT_EQ(scene.editIndex, -1);
  EXPECT_EQ(scene.editKind, -1);
  // Canonical paths are compared because the scratch folder may be reached through a symbolic
  // link.
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(dir.path()));

  // Relative paths mean after a load what they meant before it: the same project loads again, and
  // a save goes into the working folder, not the project's.
  ConsoleCapture capture;
  ASSERT_TRUE(loadProject(wb, "sub/p.xml")) << capture.err();
  // The second load is the real check: had the first one left the process in "sub", this path
  // would mean sub/sub/p.xml.
  ASSERT_TRUE(loadProject(wb, "sub/p.xml")) << capture.err();
  EXPECT_EQ(scene.patchCount(), 1);
  ASSERT_TRUE(saveProject(scene, "copy.xml")) << capture.err();
  EXPECT_TRUE(fs::exists(dir / "copy.xml"));
  EXPECT_TRUE(fs::exists(dir / "shape2d" / "copy_0.skt"));
  EXPECT_FALSE(fs::exists(dir / "sub" / "copy.xml"));
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(dir.path()));

  // A bare file name is taken from the working folder.
  fs::current_path(dir / "sub");
  ASSERT_TRUE(loadProject(wb, "p.xml")) << capture.err();
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(dir / "sub"));
  EXPECT_EQ(scene.patchCount(), 1);
}

TEST(ProjectFile, SavePathsAndFolders) {
  struct Case {
    const char* name;
    const char* path;     // relative to the scratch folder
    const char* written;  // the project file that appears
    const char* sketch;   // the sketch file of patch 0
  };
  // The extension is looked for in the last part of the path only: "my.dir/bag" still gets ".xml",
  // while "tote.prj" keeps its own. The sketches take the file name without its extension and go
  // into shape2d beside the project file.
  const Case cases[] = {
      {"extension appended", "bag", "bag.xml", "shape2d/bag_0.skt"},
      {"dot in folder only", "my.dir/bag", "my.dir/bag.xml", "my.dir/shape2d/bag_0.skt"},
      {"other extension kept", "out/tote.prj", "out/tote.prj", "out/shape2d/tote_0.skt"},
      {"backslash separator", "win\\bag.xml", "win/bag.xml", "win/shape2d/bag_0.skt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    fs::create_directories(dir / "my.dir");
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "win");
    Scene scene;
    scene.outlines.push_back({Polyline{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}});
    scene.folds.emplace_back();
    scene.sewingArcs.emplace_back();
    // The paths of the cases are relative, so the scratch folder has to be the working folder
    // during the save.
    fs::current_path(dir.path());
    ConsoleCapture capture;
    ASSERT_TRUE(saveProject(scene, c.path)) << capture.all();
    EXPECT_TRUE(fs::is_regular_file(dir / c.written));
    EXPECT_TRUE(fs::is_regular_file(dir / c.sketch));
  }
}

TEST(ProjectFile, FailedSaveLeavesThePreviousFilesUntouched) {
  ScratchDir dir;
  Scene scene;
  fillSampleScene(scene);
  ASSERT_TRUE(saveProject(scene, (dir / "bag.xml").string()));
  const std::string before = readFile(dir / "bag.xml");

  // "shape2d" turned into a plain file: no sketch can be written.
  fs::remove_all(dir / "shape2d");
  writeFile(dir / "shape2d", "not a folder");
  // Three patches instead of two, so a project file overwritten by this save could not equal the
  // earlier one.
  Scene bigger;
  fillSampleScene(bigger);
  bigger.outlines.push_back(bigger.outlines[1]);
  bigger.folds.emplace_back();
  bigger.sewingArcs.emplace_back();
  ConsoleCapture capture;
  EXPECT_FALSE(saveProject(bigger, (dir / "bag.xml").string()));
  EXPECT_EQ(capture.err(), (dir / "shape2d").string() + " is not a folder\n");
  EXPECT_EQ(readFile(dir / "bag.xml"), before);
  // Just bag.xml and the plain file shape2d: the failed save left no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

  // A project file inside a plain file cannot be created.
  capture.clear();
  // Uses the plain file as if it were a folder, so the failure comes from making the folder, and
  // the message carries the system's reason.
  const std::string inside = (dir / "shape2d" / "bag.xml").string();
  EXPECT_FALSE(saveProject(scene, inside));
  EXPECT_EQ(capture.err(), "Failed to save file to : " + inside + " (cannot make the folder " +
                               (dir / "shape2d").string() + ": Not a directory)\n");
}

TEST(Scene, ClearEmptiesEveryPatchListAndTheSelection) {
  Workbench wb;
  Scene& scene = *wb.scene;
  // Clearing a scene that is already empty has to work too.
  clearScene(scene);
  EXPECT_EQ(scene.patchCount(), 0);
  fillSampleScene(scene);
  // One mesh against two outlines: clearing must not count on lists of equal length. The sheet
  // patch is given a plain pointer to a mesh that the scene's list owns.
  scene.meshes.push_back(std::make_unique<CSheetMesh>());
  scene.sheetPatches.push_back(std::make_unique<SheetPatch>(scene.meshes.back().get()));
  scene.baseGeometries.push_back(std::make_unique<BaseGrid>());
  scene.sewing = std::make_unique<SewingState>();
  scene.selectedPatch = 1;
  scene.selectedFolds = {1};
  scene.editPoint = 4;
  clearScene(scene);
  EXPECT_TRUE(scene.outlines.empty() && scene.folds.empty() && scene.sewingArcs.empty());
  EXPECT_TRUE(scene.meshes.empty() && scene.sheetPatches.empty() && scene.baseGeometries.empty());
  EXPECT_EQ(scene.sewing, nullptr);
  EXPECT_EQ(scene.selectedPatch, -1);
  EXPECT_TRUE(scene.selectedFolds.empty());
  EXPECT_EQ(scene.editPoint, -1);
  EXPECT_DOUBLE_EQ(scene.reso, 0.25);  // the resolution stays
}

// A second create returns the existing workbench with its changed setting; only after a destroy
// does create start again from the defaults, seen as kNN going from 5 back to 28. Both references
// are invalid once the workbench is destroyed, so they are not used after that.
TEST(Workbench, IsCreatedOnce) {
  Workbench& first = createWorkbench();
  first.kNN = 5;
  Workbench& second = createWorkbench();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.kNN, 5);
  EXPECT_EQ(currentWorkbench(), &first);
  destroyWorkbench();
  EXPECT_EQ(currentWorkbench(), nullptr);
  destroyWorkbench();  // nothing to do
  EXPECT_EQ(createWorkbench().kNN, 28);
  destroyWorkbench();
}

}  // namespace
}  // namespace corvane
