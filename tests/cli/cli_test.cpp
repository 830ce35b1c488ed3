// corvane-cli run as a separate program, as a user or a script runs it.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "scene/project_file.h"
#include "scene/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

struct CliRun {
  int status;
  std::string out, err;
};

std::string shellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char ch : arg) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

CliRun runCli(const fs::path& workDir, const std::vector<std::string>& args) {
  std::string command = "cd " + shellQuote(workDir.string()) + " && " + shellQuote(CORVANE_CLI_PATH);
  for (const auto& arg : args) command += " " + shellQuote(arg);
  const fs::path out = workDir / ".cli-out", err = workDir / ".cli-err";
  command += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
  const int raw = std::system(command.c_str());
  CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

const std::string kExample = (testing::sourceDir() / "examples" / "tote" / "tote.xml").string();

TEST(Cli, HelpListsCommandsAndParametersWithDefaults) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"Load Shapes=FILE", "Save Shapes=FILE", "clear", "mesh reso", "0.200", "kNN", "28",
                           "PtCloud/cloud/Rod Show", "Same Frame"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST(Cli, UsageErrorsNameTheCulpritAndRunNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string culprit;
  };
  const Case cases[] = {
      {{}, "nothing to do"},
      {{"frobnicate"}, "\"frobnicate\""},
      {{"--set", "no such=1"}, "\"no such\""},
      {{"--set", "mesh reso=abc"}, "\"abc\""},
      {{"--set", "mesh reso"}, "LABEL=VALUE"},
      {{"--set"}, "LABEL=VALUE"},
      {{"--set", "MeshMode=1"}, "\"Render/MeshMode\" or \"Material/MeshMode\""},
      {{"Save Shapes"}, "\"Save Shapes=PATH\""},
      {{"clear=x.xml"}, "\"clear\" takes no file"},
      {{"--bogus"}, "\"--bogus\""},
      // Parsed before anything runs: the save never happens.
      {{"Save Shapes=out.xml", "typo"}, "\"typo\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.culprit);
    ScratchDir dir;
    const CliRun run = runCli(dir.path(), c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.culprit), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out.xml"));
  }
}

TEST(Cli, FailingStepStopsTheRunWithStatusOne) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"missing.xml", "Save Shapes=out.xml"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Failed to open file: " + (dir / "missing.xml").string() + "\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

TEST(Cli, SavedCopyOfTheExampleLoadsBackToTheSameScene) {
  ScratchDir dir;
  // The load changes directory to the example's folder; the save still lands beside us.
  const CliRun first = runCli(dir.path(), {kExample, "Save Shapes=copy/bag.xml"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_TRUE(fs::is_regular_file(dir / "copy" / "bag.xml"));
  EXPECT_FALSE(fs::exists(fs::path(kExample).parent_path() / "copy"));

  Workbench original, copy;
  ASSERT_TRUE(loadProject(original, kExample));
  ASSERT_TRUE(loadProject(copy, (dir / "copy" / "bag.xml").string()));
  ASSERT_EQ(copy.scene->patchCount(), original.scene->patchCount());
  ASSERT_GE(copy.scene->patchCount(), 2);
  for (int p = 0; p < copy.scene->patchCount(); ++p) {
    ASSERT_EQ(copy.scene->outlines[p].size(), original.scene->outlines[p].size());
    ASSERT_EQ(copy.scene->folds[p].size(), original.scene->folds[p].size());
    ASSERT_EQ(copy.scene->sewingArcs[p].size(), original.scene->sewingArcs[p].size());
    for (size_t f = 0; f < copy.scene->folds[p].size(); ++f) {
      const auto& a = copy.scene->folds[p][f];
      const auto& b = original.scene->folds[p][f];
      EXPECT_EQ(a.closed, b.closed);
      EXPECT_NEAR(a.angle, b.angle, 1e-6);
      ASSERT_EQ(a.points.size(), b.points.size());
      for (size_t i = 0; i < a.points.size(); ++i) EXPECT_LT((a.points[i] - b.points[i]).norm(), 1e-5);
    }
  }
  // Saving the copy again reproduces it byte for byte.
  const CliRun second = runCli(dir.path(), {"copy/bag.xml", "Save Shapes=again/bag.xml"});
  ASSERT_EQ(second.status, 0) << second.err;
  for (const char* file : {"bag.xml", "shape2d/bag_0.skt", "shape2d/bag_1.skt"})
    EXPECT_EQ(readFile(dir / "again" / file), readFile(dir / "copy" / file)) << file;
}

TEST(Cli, StepsRunLeftToRight) {
  ScratchDir dir;
  writeFile(dir / "p" / "shape2d" / "s.skt", "1 0 0\n3\n0 0\n1 0\n0 1\n");
  writeFile(dir / "p" / "p.xml", "<?xml version=1 ?>\n<PATCH><sketchfile>shape2d\\s.skt</sketchfile></PATCH>\n");
  const CliRun run = runCli(dir.path(), {"--set", "mesh reso=0.5", "p/p.xml", "Save Shapes=a.xml", "--set=mesh reso=0.75",
                                      "p/p.xml", "--summary", "Save Shapes=b", "clear", "--summary"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(readFile(dir / "a.xml").find("<reso>0.5</reso>"), std::string::npos);
  EXPECT_NE(readFile(dir / "b.xml").find("<reso>0.75</reso>"), std::string::npos);
  EXPECT_EQ(run.out, "patches: 1\npatch 0: 1 loops (0 holes), 0 folds, 0 arcs\npatches: 0\n");
}

}  // namespace
}  // namespace corvane
