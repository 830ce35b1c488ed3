// Every command that writes a file refuses a target that is no regular file, or a link that leads
// out of its folder, and leaves it as it was; the command fails with the reason.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// Points of the paraboloid z = x² + y²/2 on a grid, one "x y z" a line.
std::string paraboloidPoints() {
  std::string text;
  for (int i = -6; i <= 6; ++i)
    for (int j = -6; j <= 6; ++j) {
      const double x = 0.1 * i, y = 0.1 * j;
      text += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x * x + 0.5 * y * y) + "\n";
    }
  return text;
}

TEST(CliWriteTargets, EveryWriterRefusesWhatIsNoRegularFileInItsFolder) {
  const std::string square = "--patch=0,0 4,0 4,4 0,4";
  struct Writer {
    const char* name;
    std::vector<std::string> before;  // steps that make something to write
    std::string step;                 // the writing step, "T" standing for the target
  };
  const Writer writers[] = {
      {"Export2Obj", {square}, "Export2Obj=T"},
      {"save_borderPts", {square}, "save_borderPts=T"},
      {"--snapshot", {square}, "--snapshot=T"},
      {"--lic", {square, "--fold=90 0.2 2,0 2,4"}, "--lic=T"},
      {"createBaseGrid", {}, "createBaseGrid=T"},
      {"--curvature", {"ImportPts=points.txt"}, "--curvature=T"},
      {"Save Shapes", {square}, "Save Shapes=T"},
  };
  struct Target {
    const char* name;
    void (*make)(const fs::path& at);
    const char* reason;
  };
  const Target targets[] = {
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, " is not a regular file"},
      {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }, " is not a regular file"},
      {"a link out of the folder",
       [](const fs::path& at) {
         writeFile(at.parent_path() / "away" / "real", "kept");
         fs::create_symlink("away/real", at);
       },
       " is a link that leads out of its folder"},
  };
  for (const Writer& writer : writers)
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(writer.name) + " onto " + target.name);
      ScratchDir dir;
      writeFile(dir / "points.txt", paraboloidPoints());
      const fs::path at = dir / "target.out";
      target.make(at);
      const auto kind = fs::symlink_status(at).type();
      std::vector<std::string> args = writer.before;
      std::string step = writer.step;
      step.replace(step.size() - 1, 1, at.string());  // the target is the last character
      args.push_back(step);
      const CliRun run = testing::runCli(dir.path(), args);
      EXPECT_NE(run.status, 0);
      // Base grids report on the output stream, as their other messages do.
      EXPECT_NE((run.out + run.err).find(at.string() + target.reason), std::string::npos) << run.out << run.err;
      EXPECT_EQ(fs::symlink_status(at).type(), kind);
      if (fs::exists(dir / "away" / "real")) {
        EXPECT_EQ(readFile(dir / "away" / "real"), "kept");
      }
    }
}

}  // namespace
}  // namespace corvane
