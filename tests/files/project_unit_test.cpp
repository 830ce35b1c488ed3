/*
 * Runs the save and load commands from the command table on files in a scratch folder, to check
 * how the design unit travels between a workbench and its project file. One test saves the same
 * rectangle under two units and loads both files in turn into a second workbench. The other
 * splices unusable units into a good file and expects a refused load that changes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/command_table.h"
#include "files/project_file.h"
#include "model/sewing_fixtures.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// The design unit is kept by the project: written after the declaration when it is not the default,
// read back by "Load Shapes"; a project without it (every project saved before) loads with 10 mm.
TEST(ProjectUnit, IsSavedWithTheProjectAndDefaultsWhereMissing) {
  ConsoleCapture console;
  ScratchDir dir;
  Workbench wb;
  wb.scene->reso = 0.5;
  ASSERT_GT(testing::sketchRectangle(*wb.scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  const Command& save = *findCommand("Save Shapes");
  const Command& load = *findCommand("Load Shapes");

  ASSERT_TRUE(save.run(wb, (dir / "plain.xml").string())) << console.all();
  EXPECT_EQ(readFile(dir / "plain.xml").find("<unit>"), std::string::npos) << "the default unit is not written";

  wb.sheetParams.unitMm = 25.4;
  ASSERT_TRUE(save.run(wb, (dir / "inch.xml").string())) << console.all();
  // Searching backwards from position 0 can match only at the very start, so this pins the order
  // of declaration, unit and first patch.
  EXPECT_EQ(readFile(dir / "inch.xml").rfind("<?xml version=1 ?>\n<unit>25.4</unit>\n<PATCH>\n", 0), 0u)
      << readFile(dir / "inch.xml");

  Workbench other;
  ASSERT_TRUE(load.run(other, (dir / "inch.xml").string())) << console.all();
  EXPECT_EQ(other.sheetParams.unitMm, 25.4);
  EXPECT_EQ(other.scene->patchCount(), 1);
  // Loaded over the 25.4 just read, so getting 10 shows that a missing unit resets the old value.
  ASSERT_TRUE(load.run(other, (dir / "plain.xml").string())) << console.all();
  EXPECT_EQ(other.sheetParams.unitMm, 10);
}

TEST(ProjectUnit, ABadUnitFailsTheLoadAndKeepsTheDesign) {
  ConsoleCapture console;
  ScratchDir dir;
  Workbench wb;
  wb.scene->reso = 0.5;
  ASSERT_GT(testing::sketchRectangle(*wb.scene, wb.sheetParams, Vec2(0, 0), 2, 1), 0);
  ASSERT_TRUE(findCommand("Save Shapes")->run(wb, (dir / "a.xml").string())) << console.all();
  const std::string text = readFile(dir / "a.xml");
  const std::string declaration = "<?xml version=1 ?>\n";
  for (const char* unit : {"0", "-3", "ten", "nan"}) {
    SCOPED_TRACE(unit);
    // The saved text holds no unit element of its own, so the spliced one is the file's only flaw.
    writeFile(dir / "bad.xml", declaration + "<unit>" + unit + "</unit>\n" + text.substr(declaration.size()));
    Workbench other;
    // Differs from the default 10, so a failed load that reset the unit would show.
    other.sheetParams.unitMm = 7;
    console.clear();
    EXPECT_FALSE(findCommand("Load Shapes")->run(other, (dir / "bad.xml").string()));
    EXPECT_NE(console.err().find("in element <unit>"), std::string::npos) << console.err();
    EXPECT_EQ(other.sheetParams.unitMm, 7);
    EXPECT_EQ(other.scene->patchCount(), 0);
  }
}

}  // namespace
}  // namespace corvane
