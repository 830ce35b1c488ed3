// Commands that read a file take all of it or nothing: a file that is missing, unreadable,
// malformed or of another kind, or work on it that is stopped, leaves the point cloud and the
// relaxed model as they were, and the console names the file and why.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "mesh/base_fixtures.h"
#include "analysis/point_cloud.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "support/progress_sinks.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::ScratchDir;
using testing::writeFile;

// What the file-reading commands may change, copied.
struct OpenedFiles {
  const PointCloud* cloud = nullptr;
  std::vector<Vec3> points, dirMin, dirMax;
  std::vector<double> values;
  const CSheetMesh* relaxed = nullptr;
  std::vector<Vec3> relaxedPoints;
  std::vector<int> relaxedFaces;  // three vertex indices a face
};

OpenedFiles openedFiles(const Workbench& wb) {
  OpenedFiles state;
  state.cloud = wb.pointCloud.get();
  state.points = wb.pointCloud->points();
  state.dirMin = wb.pointCloud->dirMin();
  state.dirMax = wb.pointCloud->dirMax();
  state.values = wb.pointCloud->values();
  state.relaxed = wb.auxMesh.get();
  if (!wb.auxMesh) return state;
  for (auto v : wb.auxMesh->vertices()) {
    const auto& p = wb.auxMesh->point(v);
    state.relaxedPoints.emplace_back(p[0], p[1], p[2]);
  }
  for (auto f : wb.auxMesh->faces())
    for (auto v : wb.auxMesh->fv_range(f)) state.relaxedFaces.push_back(v.idx());
  return state;
}

void expectSameOpenedFiles(const OpenedFiles& after, const OpenedFiles& before) {
  EXPECT_EQ(after.cloud, before.cloud);
  EXPECT_EQ(after.points, before.points);
  EXPECT_EQ(after.dirMin, before.dirMin);
  EXPECT_EQ(after.dirMax, before.dirMax);
  EXPECT_EQ(after.values, before.values);
  EXPECT_EQ(after.relaxed, before.relaxed);
  EXPECT_EQ(after.relaxedPoints, before.relaxedPoints);
  EXPECT_EQ(after.relaxedFaces, before.relaxedFaces);
}

// Points of the saddle z = x y on a 6 x 6 grid, one "x y z" a line.
std::string saddlePoints() {
  std::ostringstream text;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) text << i * 0.2 << ' ' << j * 0.2 << ' ' << i * j * 0.04 << '\n';
  return text.str();
}

// A 4 x 2 grid model bent round a cylinder, laid out flat by its "vt" lines.
std::string bentModel() {
  return testing::gridModelObj(4, 2, [](int i, int j) { return Vec3(std::sin(0.4 * i), j, 1 - std::cos(0.4 * i)); });
}

// A workbench with an analysed point cloud and a relaxed model, both read from `dir`.
void openBoth(Workbench& wb, const ScratchDir& dir) {
  writeFile(dir / "saddle.txt", saddlePoints());
  writeFile(dir / "bent.obj", bentModel());
  ConsoleCapture capture;
  ASSERT_TRUE(findCommand("ImportPts")->run(wb, (dir / "saddle.txt").string())) << capture.all();
  ASSERT_TRUE(findCommand("loadRelaxGridize")->run(wb, (dir / "bent.obj").string())) << capture.all();
  ASSERT_TRUE(wb.pointCloud->analysed());
  ASSERT_TRUE(wb.auxMesh);
}

enum class Place { File, Missing, Folder, Unreadable };

struct OpenFailure {
  const char* name;
  const char* command;
  Place place;
  std::string content;  // of the file, for Place::File and Place::Unreadable
  std::string reason;   // in the console's words, after the file's path
};

std::vector<OpenFailure> openFailures() {
  const std::string tooLong = "0 0 0\n" + std::string((size_t(1) << 20) + 1, '1') + "\n";
  const std::string project = "<?xml version=1 ?>\n<PATCH>\n<sketchfile>shape2d\\a_0.skt</sketchfile>\n</PATCH>\n";
  std::vector<OpenFailure> cases;
  for (const char* command : {"ImportPts", "ImportPtsWithColor", "loadRelaxGridize"}) {
    const std::string c = command;
    cases.push_back({"missing", command, Place::Missing, "", " (No such file or directory)"});
    cases.push_back({"a folder", command, Place::Folder, "", " is not a regular file"});
    cases.push_back({"unreadable", command, Place::Unreadable, "0 0 0\n", " (Permission denied)"});
    if (c == "loadRelaxGridize") {
      cases.push_back(
          {"malformed", command, Place::File, "v 1e400 0 0\n" + bentModel(), " line 1: a number is not finite"});
      cases.push_back({"a point set", command, Place::File, saddlePoints(), " has no faces to grid"});
      cases.push_back({"a project", command, Place::File, project, " has no faces to grid"});
    } else {
      cases.push_back({"malformed", command, Place::File, tooLong, " line 2 is longer than 1 MiB"});
      cases.push_back({"a project", command, Place::File, project, " holds no point"});
      cases.push_back({"a model", command, Place::File, bentModel(), " holds no point"});
    }
  }
  // Points without values are no coloured points.
  cases.push_back({"plain points", "ImportPtsWithColor", Place::File, saddlePoints(), " holds no point"});
  return cases;
}

TEST(OpenCommands, AFileThatCannotBeReadWhollyChangesNothing) {
  for (const OpenFailure& c : openFailures()) {
    SCOPED_TRACE(std::string(c.command) + ": " + c.name);
    if (c.place == Place::Unreadable && ::geteuid() == 0) continue;  // root reads every file
    ScratchDir dir;
    Workbench wb;
    openBoth(wb, dir);
    const fs::path path = dir / "input";
    if (c.place == Place::File || c.place == Place::Unreadable) writeFile(path, c.content);
    if (c.place == Place::Folder) fs::create_directory(path);
    if (c.place == Place::Unreadable) fs::permissions(path, fs::perms::none);
    const OpenedFiles before = openedFiles(wb);
    ConsoleCapture capture;
    EXPECT_FALSE(findCommand(c.command)->run(wb, path.string()));
    expectSameOpenedFiles(openedFiles(wb), before);
    EXPECT_NE(capture.err().find(path.string() + c.reason), std::string::npos) << capture.all();
    EXPECT_FALSE(fs::exists(path.string() + ".base"));
  }
}

// A point set so large that its analysis reports progress, stopped by the user: the cloud that was
// open stays, analysis and all.
TEST(OpenCommands, AStoppedAnalysisKeepsTheOpenCloud) {
  ScratchDir dir;
  Workbench wb;
  openBoth(wb, dir);
  std::ostringstream many;
  for (int i = 0; i < 100001; ++i) many << i % 317 << ' ' << i / 317 << ' ' << (i % 7) * 0.1 << '\n';
  writeFile(dir / "scan.txt", many.str());
  const OpenedFiles before = openedFiles(wb);
  ConsoleCapture capture;
  {
    const testing::CancelRequested cancelled;
    EXPECT_FALSE(findCommand("ImportPts")->run(wb, (dir / "scan.txt").string()));
  }
  expectSameOpenedFiles(openedFiles(wb), before);
  EXPECT_NE(capture.err().find((dir / "scan.txt").string() + ": not imported: the point cloud is left as it was"),
            std::string::npos)
      << capture.all();

  // Read whole, the same file replaces the cloud.
  ASSERT_TRUE(findCommand("ImportPts")->run(wb, (dir / "scan.txt").string())) << capture.all();
  EXPECT_EQ(wb.pointCloud->points().size(), 100001u);
  EXPECT_TRUE(wb.pointCloud->analysed());
}

}  // namespace
}  // namespace corvane
