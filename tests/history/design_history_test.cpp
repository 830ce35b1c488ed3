// The undo history: steps as edits make them, bounded memory, parameters restored exactly, and an
// open that fails leaving the design and its history as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/command_table.h"
#include "history/design_edits.h"
#include "history/design_restore.h"
#include "model/workbench.h"
#include "sketching/sketch_fixtures.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

struct HistoryFixture : ::testing::Test {
  testing::ConsoleCapture capture;
  Workbench wb;
  void SetUp() override { testing::addRectanglePatch(wb, 0, 0, 4, 4); }
  DesignSnapshot now() const { return captureDesign(*wb.scene, wb.sheetParams); }
  void setMeshReso(double value) {
    const DesignEditScope edit(wb, "set mesh reso");
    wb.sheetParams.meshReso = value;
  }
};

TEST_F(HistoryFixture, ScopesNestIntoOneStepAndAnEditThatChangesNothingIsNone) {
  {
    const DesignEditScope outer(wb, "outer");
    setMeshReso(0.3);
    setMeshReso(0.35);
  }
  EXPECT_EQ(wb.history.undoCount(), 1u);
  EXPECT_EQ(wb.history.undoName(), "outer");
  {
    // A drag under way is not taken back halfway.
    const DesignEditScope dragging(wb);
    capture.clear();
    EXPECT_FALSE(undoDesignEdit(wb));
    EXPECT_EQ(capture.err(), "cannot undo while an edit is still going on\n");
  }
  { const DesignEditScope nothing(wb, "nothing"); }
  // Selecting or switching a pointer tool is no edit.
  {
    const DesignEditScope select(wb);
    wb.scene->selectedFolds = {0};
    wb.sheetParams.pickParam = 1;
  }
  EXPECT_EQ(wb.history.undoCount(), 1u);
}

TEST_F(HistoryFixture, UndoRestoresEveryParameterButThePointerToolsAndRedoTheEdit) {
  const SheetParams before = wb.sheetParams;
  {
    const DesignEditScope edit(wb);
    wb.sheetParams.iter = 7;
    wb.sheetParams.speedDamp = 0.5;
  }
  EXPECT_EQ(wb.history.undoName(), "set iter");
  const SheetParams edited = wb.sheetParams;
  wb.sheetParams.paramBrush = 1;
  ASSERT_TRUE(undoDesignEdit(wb));
  EXPECT_EQ(wb.sheetParams.paramBrush, 1);
  wb.sheetParams.paramBrush = 0;
  EXPECT_EQ(wb.sheetParams, before);
  ASSERT_TRUE(redoDesignEdit(wb));
  EXPECT_EQ(wb.sheetParams, edited);
  // A new edit after an undo drops what redo would have brought back.
  ASSERT_TRUE(undoDesignEdit(wb));
  setMeshReso(0.5);
  EXPECT_FALSE(wb.history.canRedo());
}

TEST_F(HistoryFixture, AThousandEditsKeepTheLastHundredInBoundedMemory) {
  const size_t oneDesign = snapshotBytes(now());
  for (int i = 1; i <= 1000; ++i) setMeshReso(0.2 + i * 1e-4);
  EXPECT_EQ(wb.history.undoCount(), kUndoStepLimit);
  EXPECT_LE(wb.history.bytes(), (kUndoStepLimit + 2) * (oneDesign + 64));
  for (size_t i = 0; i < kUndoStepLimit; ++i) ASSERT_TRUE(undoDesignEdit(wb));
  EXPECT_DOUBLE_EQ(wb.sheetParams.meshReso, 0.2 + 900 * 1e-4);
  capture.clear();
  EXPECT_FALSE(undoDesignEdit(wb));
  EXPECT_EQ(capture.err(), "nothing to undo\n");
  EXPECT_EQ(wb.history.redoCount(), kUndoStepLimit);
}

// A step whose design cannot be built again stays where it was, and so does the design.
TEST_F(HistoryFixture, ARestoreThatCannotBuildAPatchChangesNothing) {
  DesignSnapshot unbuildable = now();
  unbuildable.patches[0].reso = 1e-5;  // far beyond the triangle budget
  unbuildable.params.iter = 3;
  const DesignSnapshot before = now();
  EXPECT_FALSE(restoreDesign(wb, unbuildable));
  EXPECT_NE(capture.err().find("triangles"), std::string::npos) << capture.err();
  EXPECT_TRUE(sameDesign(now(), before));
  EXPECT_EQ(wb.scene->meshes.size(), 1u);
}

// Opening a project that fails leaves the open design, its selection and its undo steps alone.
TEST_F(HistoryFixture, AFailedOpenLeavesTheDesignAndItsHistory) {
  testing::ScratchDir dir;
  setMeshReso(0.3);
  const fs::path example = testing::sourceDir() / "examples/tote";
  fs::copy(example, dir.path() / "tote", fs::copy_options::recursive);
  const fs::path project = dir / "tote/tote.xml";
  const std::string firstSketch = (dir / "tote/shape2d").string();
  testing::writeFile(dir / "model.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  fs::create_directory(dir / "folder.xml");
  // A copy of the project whose first sketch is missing, and one whose sketch is malformed.
  fs::copy(dir / "tote", dir / "nosketch", fs::copy_options::recursive);
  fs::copy(dir / "tote", dir / "badsketch", fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(dir / "nosketch/shape2d")) fs::remove(entry.path());
  for (const auto& entry : fs::directory_iterator(dir / "badsketch/shape2d"))
    if (entry.path().extension() == ".skt") testing::writeFile(entry.path(), "1 0 0\n5\n0 0\n1 x\n");
  const struct {
    fs::path file;
    std::string message;
  } failures[] = {
      {dir / "nosketch/tote.xml", "no file \""},
      {dir / "badsketch/tote.xml", "badsketch"},
      {dir / "model.obj", "not a project file: "},
      {dir / "folder.xml", "folder.xml"},
      {dir / "missing.xml", "Failed to open file: "},
  };
  const DesignSnapshot before = now();
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.file.string());
    capture.clear();
    EXPECT_FALSE(runDesignCommand(wb, *findCommand("Load Shapes"), failure.file.string()));
    EXPECT_NE(capture.err().find(failure.message), std::string::npos) << capture.err();
    const DesignSnapshot after = now();
    EXPECT_TRUE(sameDesign(after, before));
    EXPECT_EQ(after.selectedPatch, before.selectedPatch);
    EXPECT_EQ(wb.history.undoCount(), 1u);
  }
  // A project that opens starts a new history.
  EXPECT_TRUE(runDesignCommand(wb, *findCommand("Load Shapes"), project.string()));
  EXPECT_FALSE(wb.history.canUndo());
}

}  // namespace
}  // namespace corvane
