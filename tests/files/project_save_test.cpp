// Re-saving a project: its patch files move to names the project on disk does not use, the files
// it no longer names go, and nothing of another project or of a running save is touched.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "files/project_file.h"
#include "files/project_paths.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// `count` triangle patches, the first point of patch i at (mark, i); every patch in `withBase`
// has a small base grid whose corner is at height `mark`.
Scene trianglePatches(int count, double mark, std::set<int> withBase = {}) {
  Scene scene;
  scene.reso = 0.5;
  for (int i = 0; i < count; ++i) {
    scene.outlines.push_back({Polyline{Vec2(mark, i), Vec2(mark + 1, i), Vec2(mark, i + 1)}});
    scene.folds.emplace_back();
    scene.sewingArcs.emplace_back();
    scene.meshes.push_back(std::make_unique<CSheetMesh>());
    scene.meshes.back()->reso = 0.5;
    if (!withBase.count(i)) continue;
    scene.baseGeometries.push_back(
        std::make_unique<BaseGrid>(BaseGrid{{Vec3(0, 0, mark), Vec3(1, 0, 0)}, {Vec3(0, 1, 0), Vec3(1, 1, 0)}}));
    scene.meshes.back()->baseGrid = scene.baseGeometries.back().get();
  }
  return scene;
}

// The stored names of the files a project file names, in order.
std::vector<std::string> namedFiles(const fs::path& project) {
  const std::string text = readFile(project);
  static const std::regex file("<(?:sketchfile|basegeo)>([^<]*)<");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), file); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  return names;
}

// The bytes of every file a project file names, one after another.
std::string namedContent(const fs::path& project) {
  std::string content;
  for (const std::string& name : namedFiles(project)) content += readFile(project.parent_path() / nativePath(name));
  return content;
}

std::set<std::string> folderContent(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Loads `project` quietly and checks it holds `count` patches saved with `mark`.
void expectLoads(const fs::path& project, int count, double mark) {
  Workbench wb;
  ConsoleCapture capture;
  ASSERT_TRUE(loadProject(wb, project.string())) << capture.all();
  EXPECT_EQ(capture.err(), "");
  ASSERT_EQ(wb.scene->patchCount(), count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(wb.scene->outlines[i][0][0], Vec2(mark, i)) << "patch " << i;
}

// A process id that is certainly not running: a child that has ended and been reaped.
pid_t endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(ProjectSave, EachSaveUsesNamesThePreviousOneDoesNotAndLeavesOnlyItsOwnFiles) {
  struct Save {
    int patches;
    std::set<int> withBase;
  };
  // Patches and base grids come and go from save to save.
  const Save saves[] = {{2, {0}}, {3, {1, 2}}, {1, {}}, {3, {0, 1, 2}}, {0, {}}, {2, {1}}, {2, {1}}};
  ScratchDir dir;
  const fs::path project = dir / "bag.xml";
  std::vector<std::string> previous;
  for (size_t k = 0; k < std::size(saves); ++k) {
    SCOPED_TRACE("save " + std::to_string(k));
    const double mark = 10.0 * k;
    ConsoleCapture capture;
    ASSERT_TRUE(saveProject(trianglePatches(saves[k].patches, mark, saves[k].withBase), project.string()));
    EXPECT_EQ(capture.all(), "");
    expectLoads(project, saves[k].patches, mark);

    const std::vector<std::string> named = namedFiles(project);
    EXPECT_EQ(named.size(), saves[k].patches + saves[k].withBase.size());
    std::set<std::string> files;
    for (const std::string& name : named) {
      EXPECT_EQ(std::count(previous.begin(), previous.end(), name), 0) << name << " was named by the previous save";
      ASSERT_EQ(name.substr(0, 8), "shape2d\\");
      files.insert(name.substr(8));
    }
    EXPECT_EQ(folderContent(dir / "shape2d"), files);
    EXPECT_EQ(folderContent(dir.path()), (std::set<std::string>{"bag.xml", "shape2d"}));
    previous = named;
  }
  // Two generations serve: the names of the first save come back every other save.
  EXPECT_EQ(previous,
            (std::vector<std::string>{"shape2d\\bag_0.1.skt", "shape2d\\bag_1.1.skt", "shape2d\\bag_1.1.base"}));
}

TEST(ProjectSave, OtherProjectsInTheFolderKeepTheirFiles) {
  struct Case {
    const char* name;
    const char* other;  // another project saved into the same folder
    bool copied;        // bag.xml starts as a copy of the other project file
  };
  const Case cases[] = {
      {"another name", "tote", false},
      {"a name that starts like ours", "bag_1", false},
      {"a name with a dot", "bag.v2", false},
      {"our project file copied from it", "bag_1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path other = dir / (std::string(c.other) + ".xml"), bag = dir / "bag.xml";
    ASSERT_TRUE(saveProject(trianglePatches(2, 1, {0, 1}), other.string()));
    ASSERT_TRUE(saveProject(trianglePatches(3, 2), bag.string()));
    ASSERT_TRUE(saveProject(trianglePatches(2, 1, {0, 1}), other.string()));  // its second generation
    if (c.copied) writeFile(bag, readFile(other));
    const std::string before = namedContent(other);
    ASSERT_FALSE(before.empty());

    for (int k = 0; k < 3; ++k) ASSERT_TRUE(saveProject(trianglePatches(1 + k, 3 + k), bag.string()));
    expectLoads(bag, 3, 5);
    expectLoads(other, 2, 1);
    EXPECT_EQ(namedContent(other), before);
  }
}

// A backup made by copying the project file names the same patch files, whatever the copy is
// called: later saves of the original neither delete them nor write over them.
TEST(ProjectSave, ACopyOfTheProjectFileKeepsItsPatchFilesThroughLaterSaves) {
  for (const char* copy : {"bag_backup.xml", "bag.xml.bak", "bag.xml~", "bag.XML", "bag.bak", "bag copy"}) {
    SCOPED_TRACE(copy);
    ScratchDir dir;
    const fs::path bag = dir / "bag.xml", backup = dir / copy;
    ASSERT_TRUE(saveProject(trianglePatches(2, 1, {0, 1}), bag.string()));
    writeFile(backup, readFile(bag));
    const std::string before = namedContent(backup);

    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(saveProject(trianglePatches(2 + k % 2, 3 + k, {1}), bag.string()));
      expectLoads(bag, 2 + k % 2, 3 + k);
      for (const std::string& name : namedFiles(bag))
        for (const std::string& kept : namedFiles(backup)) EXPECT_NE(name, kept) << "save " << k;
    }
    expectLoads(backup, 2, 1);
    EXPECT_EQ(namedContent(backup), before);
  }
}

TEST(ProjectSave, AFileNotOfThisProjectsNamingStaysWhenTheProjectStopsNamingIt) {
  ScratchDir dir;
  writeFile(dir / "shape2d" / "handmade.skt", "1 0 0\n3\n0 0\n1 0\n0 1\n");
  writeFile(dir / "bag.xml", "<?xml version=1 ?>\n<PATCH><sketchfile>shape2d\\handmade.skt</sketchfile></PATCH>\n");
  expectLoads(dir / "bag.xml", 1, 0);
  ASSERT_TRUE(saveProject(trianglePatches(1, 4), (dir / "bag.xml").string()));
  expectLoads(dir / "bag.xml", 1, 4);
  EXPECT_EQ(folderContent(dir / "shape2d"), (std::set<std::string>{"bag_0.skt", "handmade.skt"}));
}

TEST(ProjectSave, AbandonedTemporariesAreIgnoredByTheLoaderAndClearedByTheNextSave) {
  ScratchDir dir;
  const fs::path project = dir / "bag.xml";
  ASSERT_TRUE(saveProject(trianglePatches(2, 1, {1}), project.string()));
  const std::string ended = std::to_string(endedProcess()), running = std::to_string(getppid());
  const std::string garbage = "<?xml version=1 ?>\n<PATCH><sketchfile>shape2d\\nothing.skt";
  struct Leftover {
    std::string file;  // relative to the project folder
    bool cleared;
  };
  const Leftover leftovers[] = {
      {"shape2d/bag_0.skt.tmp" + ended + "-0", true},
      {"shape2d/bag_1.1.base.tmp" + ended + "-17", true},
      {"bag.xml.tmp" + ended + "-3", true},
      {"shape2d/bag_0.skt.tmp" + running + "-0", false},  // a save still running elsewhere
      {"shape2d/tote_0.skt.tmp" + ended + "-0", false},   // another project's
      {"tote.xml.tmp" + ended + "-0", false},
      {"shape2d/bag_0.skt.tmp" + ended + "-x", false},  // not a temporary
      {"shape2d/bag_0.skt.tmp" + ended, false},
      {"shape2d/notes.txt.tmp" + ended + "-0", false},
  };
  for (const Leftover& leftover : leftovers) writeFile(dir / leftover.file, garbage);

  expectLoads(project, 2, 1);
  ASSERT_TRUE(saveProject(trianglePatches(2, 2, {1}), project.string()));
  expectLoads(project, 2, 2);
  for (const Leftover& leftover : leftovers)
    EXPECT_NE(fs::exists(dir / leftover.file), leftover.cleared) << leftover.file;
}

TEST(ProjectSave, WhateverStandsAtTheNextNameIsLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"a hand-made sketch", [](const fs::path& at) { writeFile(at, "1 0 0\n3\n0 0\n9 0\n0 9\n"); }},
      {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink("nowhere.skt", at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path project = dir / "bag.xml";
    ASSERT_TRUE(saveProject(trianglePatches(2, 1), project.string()));
    const fs::path occupied = dir / "shape2d" / "bag_1.1.skt";
    c.make(occupied);
    const auto status = fs::symlink_status(occupied).type();
    const std::string content = fs::is_regular_file(fs::symlink_status(occupied)) ? readFile(occupied) : "";
    ConsoleCapture capture;
    ASSERT_TRUE(saveProject(trianglePatches(2, 2), project.string()));
    EXPECT_EQ(capture.all(), "");
    EXPECT_EQ(namedFiles(project), (std::vector<std::string>{"shape2d\\bag_0.1.skt", "shape2d\\bag_1.2.skt"}));
    EXPECT_EQ(fs::symlink_status(occupied).type(), status);
    if (!content.empty()) EXPECT_EQ(readFile(occupied), content);
    expectLoads(project, 2, 2);
  }
}

TEST(ProjectPaths, StoredPatchFilesOfAProject) {
  struct Case {
    const char* file;
    bool ours;  // a name saves of project "bag" give
  };
  const Case cases[] = {
      {"bag_0.skt", true},    {"bag_12.base", true},    {"bag_3.1.skt", true}, {"bag_3.27.base", true},
      {"bag_1_0.skt", false}, {"bag.v2_0.skt", false},  {"bag_.skt", false},   {"bag_0.skt.tmp1-2", false},
      {"bag_0.txt", false},   {"bag_0.1.2.skt", false}, {"bag_0..skt", false}, {"bagx_0.skt", false},
      {"tote_0.skt", false},  {"bag_0.1skt", false},    {"bag_a.skt", false},  {"bag_0.skt.skt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isStoredPatchFile("bag", c.file), c.ours) << c.file;
  for (int generation : {0, 1, 7})
    for (const char* extension : {kSketchExtension, kBaseGridExtension}) {
      const std::string stored = storedPatchFile("bag", 4, extension, generation);
      EXPECT_TRUE(isStoredPatchFile("bag", stored.substr(8))) << stored;
      EXPECT_FALSE(isStoredPatchFile("bag_4", stored.substr(8))) << stored;
    }
  EXPECT_EQ(storedPatchFile("bag", 4, kSketchExtension, 0), "shape2d\\bag_4.skt");
  EXPECT_EQ(storedPatchFile("bag", 4, kBaseGridExtension, 2), "shape2d\\bag_4.2.base");
}


// Stored names: what older files hold reads as it always did, and every byte a name can hold is
// written so that it reads back.
TEST(ProjectPaths, StoredNamesReadBackWhole) {
  struct Case {
    const char* content;  // of a "sketchfile" element
    const char* path;     // as read
  };
  const Case cases[] = {
      {"shape2d\\bag_0.skt", "shape2d\\bag_0.skt"},
      {"  shape2d\\bag_0.skt \n", "shape2d\\bag_0.skt"},
      {"shape2d\\my bag_0.skt", "shape2d\\my bag_0.skt"},
      {"shape2d\\a&b_0.skt", "shape2d\\a&b_0.skt"},  // written raw by older saves
      {"a&amp;b&lt;c&gt;d", "a&b<c>d"},
      {"&#9;&#x3C;&#X3e;&quot;&apos;", "\t<>\"'"},
      {"&bogus; &#; &#0; &#256; &#x; &#12a; &amp", "&bogus; &#; &#0; &#256; &#x; &#12a; &amp"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(storedPathIn(c.content), c.path) << c.content;

  std::string every;
  for (int byte = 1; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  const std::string stored = "shape2d\\" + every + "_0.skt";
  const std::string text = storedPathText(stored);
  EXPECT_EQ(text.find_first_of("<>\n\t"), std::string::npos);
  EXPECT_EQ(storedPathIn(text), stored);
}

TEST(ProjectPaths, WhatLooksLikeAProject) {
  struct Case {
    const char* head;
    bool project;
  };
  const Case cases[] = {
      {"<?xml version=1 ?>\n", true},
      {"<?xml version=1 ?>\n<PATCH>\n<sketchfile>", true},
      {"\n <?xml version=1 ?>\r\n\n<PATCH>", true},
      {"<?xml version=1 ?>\n<PAT", true},  // cut short: the loader says so
      {"<?xml version=\"1.0\"?>\n<svg>", false},
      {"<?xml encoding=1 ?>\n<PATCH>", false},
      {"<PATCH>", false},
      {"", false},
      {"1 0 0\n3\n0 0\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(looksLikeProject(c.head), c.project) << c.head;
}

}  // namespace
}  // namespace corvane
