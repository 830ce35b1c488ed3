// Saving a captured design: the same files, byte for byte, as saving the scene it was captured
// from, and a save that needs nothing of the scene once the design is captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "files/project_file.h"
#include "model/design_snapshot.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;

// Every file below `folder`, by its path relative to it, with its bytes.
std::map<std::string, std::string> savedFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
  return files;
}

TEST(DesignSave, WritesTheSameBytesAsSavingTheScene) {
  // The tote has folds and two patches; the pouch rests on a base grid.
  for (const char* example : {"tote", "pouch"}) {
    SCOPED_TRACE(example);
    const std::string name = std::string(example) + ".xml";
    Workbench wb;
    ConsoleCapture capture;
    ASSERT_TRUE(loadProject(wb, (testing::sourceDir() / "examples" / example / name).string())) << capture.err();
    ScratchDir fromScene, fromDesign;
    ASSERT_TRUE(saveProject(*wb.scene, (fromScene / name).string())) << capture.err();
    ASSERT_TRUE(saveDesign(captureDesign(*wb.scene, wb.sheetParams), (fromDesign / name).string())) << capture.err();
    const auto expected = savedFiles(fromScene.path());
    EXPECT_GE(expected.size(), 2u);  // the project file and at least one sketch
    EXPECT_EQ(savedFiles(fromDesign.path()), expected);
  }
}

// A background save: the design is captured, the workbench goes, and the save runs on a thread of
// its own; it writes what a save of the same design on this thread writes.
TEST(DesignSave, ACapturedDesignSavesOnAnotherThreadAfterTheSceneIsGone) {
  ConsoleCapture capture;
  auto wb = std::make_unique<Workbench>();
  ASSERT_TRUE(loadProject(*wb, (testing::sourceDir() / "examples" / "tote" / "tote.xml").string()));
  const DesignSnapshot design = captureDesign(*wb->scene, wb->sheetParams);
  ScratchDir here, there;
  ASSERT_TRUE(saveDesign(design, (here / "tote.xml").string())) << capture.err();
  wb.reset();
  bool saved = false;
  std::thread worker([&] { saved = saveDesign(design, (there / "tote.xml").string()); });
  worker.join();
  ASSERT_TRUE(saved) << capture.err();
  EXPECT_EQ(savedFiles(there.path()), savedFiles(here.path()));

  Workbench reloaded;
  ASSERT_TRUE(loadProject(reloaded, (there / "tote.xml").string())) << capture.err();
  EXPECT_EQ(reloaded.scene->patchCount(), static_cast<int>(design.patches.size()));
}

}  // namespace
}  // namespace corvane
