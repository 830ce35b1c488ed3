// Saving under any name the file system allows, onto whatever stands at the target, beside other
// saves and on a full disk: a save completes and loads back, or fails with its reason and leaves the
// previous project and everything else on disk as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "files/project_file.h"
#include "model/workbench.h"
#include "numerics/staged_file.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// `count` unit squares side by side, patch i starting at (mark + 2i, 0); with `base`, patch 0 lies
// on a base grid of `base` × `base` samples.
Scene squares(int count, double mark, int base = 0) {
  Scene scene;
  // The sketches alone describe these patches. The meshes added below carry only a resolution and
  // stay without vertices, which is enough for a save to write a project.
  scene.reso = 0.5;
  for (int i = 0; i < count; ++i) {
    // The step of 2 leaves a gap of one unit between neighbours: with mark 5, patch 0 spans x 5 to
    // 6 and patch 1 spans 7 to 8. A different mark therefore tells two saves apart even when their
    // patch counts agree.
    const double x = mark + 2 * i;
    scene.outlines.push_back({Polyline{Vec2(x, 0), Vec2(x + 1, 0), Vec2(x + 1, 1), Vec2(x, 1)}});
    // Folds and sewing arcs are looked up by patch index, so a patch without any still needs its
    // empty entry to keep the lists in step with the outlines.
    scene.folds.emplace_back();
    scene.sewingArcs.emplace_back();
    scene.meshes.push_back(std::make_unique<CSheetMesh>());
    scene.meshes.back()->reso = 0.5;
  }
  // The grid hangs on meshes[0], so a scene without patches gets none.
  if (base > 0 && count > 0) {
    auto grid = std::make_unique<BaseGrid>(base, std::vector<Vec3>(base));
    // Heights rise with r * c, so the grid is curved: with base 3 the far corner (2, 2) lies at
    // 0.04.
    for (int r = 0; r < base; ++r)
      for (int c = 0; c < base; ++c) (*grid)[r][c] = Vec3(r, c, 0.01 * r * c);
    // The scene owns the grid and the mesh only points at it. Moving the scene moves the owning
    // pointer, not the grid, so the mesh's pointer stays valid in the returned scene.
    scene.baseGeometries.push_back(std::move(grid));
    scene.meshes[0]->baseGrid = scene.baseGeometries.back().get();
  }
  return scene;
}

// What a project holds after loading: its patch count and the first point of each patch's outline
// (-1 patches when it does not load).
struct Loaded {
  // Stays -1 after a failed load, so a failure can't compare equal to any expected() result, not
  // even one for zero patches.
  int patches = -1;
  std::vector<Vec2> starts;
  bool onBase = false;
  // Compares the coordinates exactly, without a tolerance. The marks used in these tests are whole
  // numbers, so writing them out and reading them back must not change them.
  bool operator==(const Loaded&) const = default;
};

Loaded load(const fs::path& project) {
  Workbench wb;
  // Keeps the loader's messages out of the test output; callers judge a load by the returned value
  // alone.
  ConsoleCapture capture;
  Loaded loaded;
  if (!loadProject(wb, project.string())) return loaded;
  loaded.patches = wb.scene->patchCount();
  for (const auto& loops : wb.scene->outlines) loaded.starts.push_back(loops[0][0]);
  // An empty grid counts as no base, the same as a null pointer. Only patch 0 is looked at,
  // because squares() gives no other patch a grid.
  loaded.onBase = !wb.scene->meshes.empty() && wb.scene->meshes[0]->baseGrid &&
                  !wb.scene->meshes[0]->baseGrid->empty();
  return loaded;
}

// The counterpart of load() for a scene from squares(count, mark, base). It repeats the mark + 2 *
// i placement used there, so the two must change together.
Loaded expected(int count, double mark, bool onBase = false) {
  Loaded loaded{count, {}, onBase};
  for (int i = 0; i < count; ++i) loaded.starts.push_back(Vec2(mark + 2 * i, 0));
  return loaded;
}

// Every file under `folder` with its content (links and other files by kind).
std::map<std::string, std::string> tree(const fs::path& folder) {
  // Sorted by name, so two snapshots compare equal whatever order the file system lists its
  // entries in.
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    // Reads the entry itself instead of what it points to. With the plain status, a link to a file
    // would be recorded as that file's content, and replacing the link by a copy would go
    // unnoticed.
    const auto status = it->symlink_status();
    const std::string name = fs::relative(it->path(), folder).string();
    if (fs::is_symlink(status))
      files[name] = "link to " + fs::read_symlink(it->path()).string();
    else if (fs::is_regular_file(status))
      files[name] = readFile(it->path());
    else
      files[name] = fs::is_directory(status) ? "folder" : "special";
  }
  return files;
}

TEST(ProjectSaveNames, AnyNameTheFileSystemAllowsRoundTrips) {
  const std::string names[] = {"my bag",  "tab\tname",     "new\nline", "a<b>c",         "a&b",
                               "a&amp;b", "&#60;",         "  blanks ", "ünï cødé ☂",    "semi;colon\"quote'",
                               "a\rb",    "dots.in.name.v2", std::string(214, 'n')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    const fs::path project = dir / (name + ".xml");
    // The mark k moves the squares with every save, so a load that still finds an older save's
    // files fails the comparison. Only the middle save has a base grid, which covers both gaining
    // and losing one.
    for (int k = 0; k < 3; ++k) {  // a second and third save switch to new files
      ConsoleCapture capture;
      ASSERT_TRUE(saveProject(squares(2, k, k == 1 ? 3 : 0), project.string())) << capture.all();
      EXPECT_EQ(capture.all(), "");
      EXPECT_EQ(load(project), expected(2, k, k == 1));
    }
    // The middle save needed three files, two sketches and a grid. Finding just two after the last
    // save shows that the files of earlier saves are removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shape2d"), fs::directory_iterator()), 2);
  }
}

TEST(ProjectSaveNames, ANameThatCannotRoundTripIsRefusedBeforeAnythingIsWritten) {
  ScratchDir dir;
  // One byte more than the longest name that the round trip test above saves successfully.
  const std::string tooLong(215, 'n');
  struct Case {
    std::string path;
    std::string message;  // "$" stands for the scratch folder
  };
  const Case cases[] = {
      {"$/" + tooLong + ".xml", "$/" + tooLong + ".xml: the name is too long (215 bytes; a project's name may have 214)"},
      {"$/.", "$/.: no file name to save the project under"},
      {"$/..", "$/..: no file name to save the project under"},
      {"$/sub/", "$/sub/: no file name to save the project under"},
      {"$/.xml", "$/.xml: the project needs a name before its extension"},
      {"", ": no file name to save the project under"},
  };
  for (const Case& c : cases) {
    auto place = [&](std::string text) {
      // Replaces every "$" and searches from the start each time, so it ends only if the scratch
      // folder's own path contains no "$".
      for (size_t at; (at = text.find('$')) != std::string::npos;) text.replace(at, 1, dir.path().string());
      return text;
    };
    SCOPED_TRACE(c.path);
    ConsoleCapture capture;
    EXPECT_FALSE(saveProject(squares(1, 0), place(c.path)));
    EXPECT_EQ(capture.err(), place(c.message) + "\n");
    // Not even the shape2d folder, or the missing "sub" folder, may have been created by a refused
    // save.
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(ProjectSaveTargets, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir);  // makes dir/bag.xml
    const char* message;                // "$" stands for dir/bag.xml
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& d) { fs::create_directories(d / "bag.xml" / "inside"); },
       "$ is not a regular file"},
      {"a FIFO", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "bag.xml").c_str(), 0600), 0); },
       "$ is not a regular file"},
      {"a link to a file in another folder",
       [](const fs::path& d) {
         writeFile(d / "away" / "real.xml", "mine");
         fs::create_symlink("away/real.xml", d / "bag.xml");
       },
       "$ is a link that leads out of its folder"},
      {"a link to a device", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "bag.xml"); },
       "$ is a link that leads out of its folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    c.make(dir.path());
    // Taken after the obstacle is made, so the comparison below covers the obstacle itself, the
    // file a link leads to and any leftovers of the save.
    const auto before = tree(dir.path());
    ConsoleCapture capture;
    EXPECT_FALSE(saveProject(squares(1, 0), (dir / "bag.xml").string()));
    std::string message = c.message;
    message.replace(message.find('$'), 1, (dir / "bag.xml").string());
    EXPECT_EQ(capture.err(), message + "\n");
    EXPECT_EQ(tree(dir.path()), before);
  }
}

TEST(ProjectSaveTargets, ALinkBesideItIsWrittenThroughAndKept) {
  ScratchDir dir;
  ASSERT_TRUE(saveProject(squares(1, 0), (dir / "real.xml").string()));
  fs::create_symlink("real.xml", dir / "bag.xml");
  ASSERT_TRUE(saveProject(squares(2, 5), (dir / "bag.xml").string()));
  // A save that renamed its new file over the link would leave a regular file here and the old
  // single square in real.xml.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "bag.xml")));
  EXPECT_EQ(load(dir / "bag.xml"), expected(2, 5));
  EXPECT_EQ(load(dir / "real.xml"), expected(2, 5));
}

TEST(ProjectSaveTargets, AHugeTargetIsReplacedWithoutBeingRead) {
  ScratchDir dir;
  const fs::path project = dir / "bag.xml";
  writeFile(project, "<?xml version=1 ?>\n<PATCH>");
  // The cast comes before the shift because 6 << 30 does not fit in an int. The result is 6 GiB.
  fs::resize_file(project, std::uintmax_t(6) << 30);  // sparse: nothing is really stored
  ASSERT_TRUE(saveProject(squares(1, 3), project.string()));
  EXPECT_LT(fs::file_size(project), 1000u);
  EXPECT_EQ(load(project), expected(1, 3));
}

TEST(ProjectSaveTargets, ALinkedPatchFolderIsRefused) {
  ScratchDir dir;
  fs::create_directories(dir / "elsewhere");
  writeFile(dir / "elsewhere" / "bag_0.skt", "precious");
  fs::create_directory_symlink("elsewhere", dir / "shape2d");
  const auto before = tree(dir.path());
  ConsoleCapture capture;
  EXPECT_FALSE(saveProject(squares(1, 0), (dir / "bag.xml").string()));
  EXPECT_EQ(capture.err(), (dir / "shape2d").string() +
                               " is a link: a project's patch files are saved only into a real folder\n");
  EXPECT_EQ(tree(dir.path()), before);
}

// Runs `save` in a child process with writes limited to `bytes` per file; its exit code says
// whether the save succeeded (0) or failed (1).
int saveWithFileSizeLimit(const Scene& scene, const fs::path& project, rlim_t bytes) {
  // The limit is set in a child because a lowered hard limit can't in general be raised again, and
  // it would hold for the rest of the test run.
  const pid_t child = fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ConsoleCapture capture;
    // Leaves without running destructors or exit handlers, so the child does not remove the
    // scratch folder that the parent still uses.
    _exit(saveProject(scene, project.string()) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // -1 stands for a child that died of a signal, which matches neither expected exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProjectSaveDisk, APartThatCannotBeWrittenFailsTheWholeSave) {
  ScratchDir dir;
  const fs::path project = dir / "bag.xml";
  ASSERT_TRUE(saveProject(squares(2, 1, 3), project.string()));
  const auto before = tree(dir.path());
  // The sketches and the project file fit under the limit, the 60 × 60 base grid does not.
  EXPECT_EQ(saveWithFileSizeLimit(squares(2, 7, 60), project, 4096), 1);
  // Equality covers the whole folder: the sketches that did fit under the limit must be gone again
  // too, not just the project file unchanged.
  EXPECT_EQ(tree(dir.path()), before);
  EXPECT_EQ(load(project), expected(2, 1, true));
  // Without the limit the same save goes through.
  EXPECT_EQ(saveWithFileSizeLimit(squares(2, 7, 60), project, RLIM_INFINITY), 0);
  EXPECT_EQ(load(project), expected(2, 7, true));
}

TEST(ProjectSaveDisk, AFailedBaseGridNamesItsFile) {
  ScratchDir dir;
  const fs::path project = dir / "bag.xml";
  // A NaN in the grid makes its part of the save fail without any trouble on the disk.
  Scene scene = squares(1, 0, 2);
  (*scene.baseGeometries[0])[1][1] = Vec3(std::nan(""), 0, 0);
  ConsoleCapture capture;
  EXPECT_FALSE(saveProject(scene, project.string()));
  const std::string base = (dir / "shape2d" / "bag_0.base").string();
  EXPECT_NE(capture.err().find("save baseGeo " + base + " failed\n"), std::string::npos) << capture.err();
  EXPECT_FALSE(fs::exists(project));
  EXPECT_TRUE(fs::is_empty(dir / "shape2d"));
}

TEST(ProjectSaveTurns, ASaveWaitsForTheOneRunningThenGivesUp) {
  ScratchDir dir;
  const fs::path project = dir / "bag.xml";
  // This first save also creates the shape2d folder, which has to exist before it can be locked
  // below.
  ASSERT_TRUE(saveProject(squares(1, 1), project.string()));
  const int held = ::open((dir / "shape2d").c_str(), O_RDONLY | O_DIRECTORY);
  // A flock lock belongs to the open file description, so it holds off a save in this same process
  // just as it would one in another process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ConsoleCapture capture;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(saveProject(squares(1, 2), project.string()));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(capture.err(), project.string() + ": not saved: another save into this folder is still running\n");
  ::close(held);
  EXPECT_EQ(load(project), expected(1, 1));
  EXPECT_TRUE(saveProject(squares(1, 2), project.string()));
}

TEST(ProjectSaveTurns, SavesAtTheSameTimeTakeTurns) {
  ScratchDir dir;
  const fs::path project = dir / "bag.xml";
  // Saver s writes 1 + s patches starting at 10 * s, so the patch count found at the end tells
  // which saver came last and what else must match.
  constexpr int kSavers = 3, kRounds = 20;
  pid_t children[kSavers];
  for (int s = 0; s < kSavers; ++s) {
    children[s] = fork();
    // The parent goes on to fork the next saver. The child runs its rounds and exits inside the
    // loop body, so it never forks savers of its own.
    if (children[s] != 0) continue;
    ConsoleCapture capture;
    // The save stands before "&& all" in the loop, so every round still runs after a failed one
    // and the savers keep competing.
    bool all = true;
    for (int round = 0; round < kRounds; ++round)
      all = saveProject(squares(1 + s, 10 * s, s > 0 ? s + 1 : 0), project.string()) && all;
    _exit(all ? 0 : 1);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const Loaded loaded = load(project);
  // Stops when nothing loaded, since s would then be -2 and the checks below meaningless.
  ASSERT_GE(loaded.patches, 1);
  const int s = loaded.patches - 1;
  EXPECT_EQ(loaded, expected(1 + s, 10 * s, s > 0));
  // Only the files of the last save are left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shape2d"), fs::directory_iterator()),
            loaded.patches + (s > 0 ? 1 : 0));
}

// A project file cut at any byte loads whole, or as the shorter project it then is (cut between
// blocks), or fails and leaves the open design as it was.
TEST(ProjectLoadCut, AProjectCutAnywhereNeverLoadsPartOfABlock) {
  ScratchDir dir;
  const fs::path project = dir / "tote.xml";
  ASSERT_TRUE(saveProject(squares(3, 0, 2), project.string()));
  const std::string text = readFile(project);
  for (size_t length = 0; length < text.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = text.substr(0, length);
    writeFile(dir / "cut.xml", cut);
    Workbench wb;
    // The saved squares start at 0, 2 and 4, so a patch at 42 can only be the design that was open
    // before the load.
    Scene open = squares(1, 42);
    *wb.scene = std::move(open);
    ConsoleCapture capture;
    if (loadProject(wb, (dir / "cut.xml").string())) {
      // Whatever follows the last complete tag. Without any ">" rfind gives npos, npos + 1 wraps
      // to 0 and the whole text is taken. A cut inside the first "<PATCH>" leaves a piece such as
      // "<PATC" here, so it must not load.
      const std::string rest = cut.substr(cut.rfind('>') + 1);
      EXPECT_TRUE(cut.ends_with("</PATCH>\n") || cut.ends_with("</PATCH>") || cut.find("<PATCH>") == std::string::npos)
          << cut;
      EXPECT_EQ(rest.find_first_not_of("\n"), std::string::npos);
    } else {
      EXPECT_EQ(wb.scene->patchCount(), 1);
      EXPECT_EQ(wb.scene->outlines[0][0][0], Vec2(42, 0));
    }
  }
}

}  // namespace
}  // namespace corvane
