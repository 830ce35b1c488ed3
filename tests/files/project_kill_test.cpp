// A save killed at any moment leaves a project that loads as the previous save or as the new one,
// never a mix of the two. A forked child saves two designs in turn into one folder; the parent
// kills it with SIGKILL at random moments and loads what is left after every kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/project_file.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ConsoleCapture;
using testing::readFile;
using testing::ScratchDir;

constexpr int kPatches[2] = {200, 180};  // the two designs also differ in their patch count
constexpr int kKills = 60;

// Design `d`: kPatches[d] unit squares in a row, each with one fold across it at a height and an
// angle that differ between the designs; every tenth patch (a different tenth in each design) lies
// on a small curved base grid. Built as records: a save reads only the sketches, each patch's
// resolution and its base grid.
std::unique_ptr<Scene> design(int d) {
  auto scene = std::make_unique<Scene>();
  for (int i = 0; i < kPatches[d]; ++i) {
    const double x = 2.0 * i, y = 3.0 * d, at = y + 0.3 + 0.4 * d;
    scene->outlines.push_back({Polyline{Vec2(x, y), Vec2(x + 1, y), Vec2(x + 1, y + 1), Vec2(x, y + 1)}});
    FoldStroke fold;
    fold.angle = 0.5 + 0.7 * d + 0.01 * (i % 7);
    fold.width = 0.25;
    fold.points = {Vec2(x, at), Vec2(x + 1, at)};
    scene->folds.push_back({fold});
    scene->sewingArcs.emplace_back();
    scene->meshes.push_back(std::make_unique<CSheetMesh>());
    scene->meshes.back()->reso = d ? 1 : 0.9;  // coarse: a load meshes and folds every patch
    if (i % 10 != 5 * d) continue;
    const double bump = 0.1 * (1 + d) + 0.001 * i;
    scene->baseGeometries.push_back(
        std::make_unique<BaseGrid>(BaseGrid{{Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 2, 0)},
                                            {Vec3(1, 0, 0), Vec3(1, 1, bump), Vec3(1, 2, 0)},
                                            {Vec3(2, 0, 0), Vec3(2, 1, 0), Vec3(2, 2, 0)}}));
    scene->meshes.back()->baseGrid = scene->baseGeometries.back().get();
  }
  return scene;
}

// The elements of a project file that say what it loads, in order, each with the first word of its
// content: "sketchfile", "basegeo" and "reso", and "/PATCH" at the end of each block.
std::vector<std::pair<std::string, std::string>> loadingElements(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> elements;
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const size_t close = text.find('>', open);
    if (close == std::string::npos) break;
    const std::string tag = text.substr(open + 1, close - open - 1);
    if (tag != "sketchfile" && tag != "basegeo" && tag != "reso" && tag != "/PATCH") continue;
    std::istringstream content(text.substr(close + 1, text.find('<', close) - close - 1));
    std::string word;
    content >> word;
    elements.emplace_back(tag, word);
  }
  return elements;
}

// The files a project names, as they are stored.
std::set<std::string> namedFileSet(const fs::path& project) {
  std::set<std::string> files;
  for (const auto& [tag, word] : loadingElements(readFile(project)))
    if (tag == "sketchfile" || tag == "basegeo") files.insert(word);
  return files;
}

// What a project loads, read the way the loader reads it: per PATCH block its resolution and the
// content of every file it names (the names themselves may differ from save to save). Empty when
// the project file is missing or names a file that is not there.
std::string loadedFiles(const fs::path& project) {
  if (!fs::is_regular_file(project)) return "";
  std::string files;
  for (auto [tag, word] : loadingElements(readFile(project))) {
    files += tag + " ";
    if (tag == "/PATCH" || tag == "reso") {
      files += word + "\n";
      continue;
    }
    for (char& ch : word)
      if (ch == '\\') ch = '/';
    const fs::path file = project.parent_path() / word;
    if (!fs::is_regular_file(file)) return "";
    files += "\n" + readFile(file);
  }
  return files;
}

// The patch count of the design the project at `project` loads, with `expected[d]` the loaded files
// of design d: 0 or 1, or -1 (with a test failure) when it loads as neither.
int loadedDesign(const fs::path& project, const std::string (&expected)[2]) {
  const std::string files = loadedFiles(project);
  const int design = files == expected[0] ? 0 : files == expected[1] ? 1 : -1;
  if (design < 0) ADD_FAILURE() << "the project loads as neither design: " << files.size() << " bytes of files";
  return design;
}

// The whole load: the project reads without a message into the patches of design `d`.
void expectLoadsAs(const fs::path& project, const Scene& d) {
  Workbench wb;
  ConsoleCapture capture;
  EXPECT_TRUE(loadProject(wb, project.string()));
  EXPECT_EQ(capture.err(), "");
  ASSERT_EQ(wb.scene->patchCount(), d.patchCount());
  for (int i = 0; i < d.patchCount(); ++i) {
    EXPECT_EQ(wb.scene->outlines[i], d.outlines[i]) << "patch " << i;
    EXPECT_EQ(wb.scene->baseGeometries[i]->empty(), d.meshes[i]->baseGrid == nullptr) << "patch " << i;
  }
}

// Saves the two scenes in turn, `first` first, into `project` until killed or orphaned; reports
// the end of every save to `report` as a line: "S <microseconds since `start`>" when it succeeded,
// "F" when it failed.
[[noreturn]] void saveForever(const Scene* const (&scenes)[2], int first, const std::string& project, int report,
                              Clock::time_point start) {
  const pid_t parent = getppid();
  for (int k = 0; getppid() == parent; ++k) {
    const bool saved = saveProject(*scenes[(first + k) % 2], project);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    char line[32];
    const int length = std::snprintf(line, sizeof line, saved ? "S %ld\n" : "F\n", static_cast<long>(micros));
    if (write(report, line, length) != length) break;  // one write: a kill cannot split it
  }
  _exit(0);
}

// A child process that saves in turn, starting with scene `first`, and the saves it reports.
class SavingChild {
 public:
  SavingChild(const Scene* const (&scenes)[2], int first, const fs::path& project) {
    if (pipe(report_) != 0) return;
    const auto start = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      close(report_[0]);
      saveForever(scenes, first, project.string(), report_[1], start);
    }
    close(report_[1]);
  }
  ~SavingChild() {
    if (pid_ > 0) kill();
    close(report_[0]);
  }

  bool started() const { return pid_ > 0; }
  // Waits for the first save to end; the time from the fork to its end in microseconds, or -1 when
  // it failed.
  long firstSave() {
    std::string line;
    for (char ch; line.find('\n') == std::string::npos && read(report_[0], &ch, 1) == 1;) line += ch;
    saves_.push_back(line[0] == 'S' ? std::atol(line.c_str() + 2) : -1);
    return saves_.back();
  }
  // Kills the child; true when it died of the kill. When each save it completed ended, in
  // microseconds from the fork, is in saves() after it; -1 for a failed one.
  bool kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    const bool waited = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    std::string text;
    for (char ch; read(report_[0], &ch, 1) == 1;) text += ch;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      saves_.push_back(line[0] == 'S' ? std::atol(line.c_str() + 2) : -1);
    return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  const std::vector<long>& saves() const { return saves_; }

 private:
  int report_[2] = {-1, -1};
  pid_t pid_ = -1;
  std::vector<long> saves_;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The median of the times from a fork to the end of the child's first save, in microseconds.
long medianSave(std::vector<long> times) {
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

TEST(ProjectKill, AKilledSaveLeavesThePreviousOrTheNewProject) {
  const auto start = Clock::now();
  // A folder in memory where the system has one: renames there are as atomic as on a disk, and a
  // save costs what its work costs, not the disk's time to free the blocks of replaced files.
  std::error_code ec;
  ScratchDir dir(fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path());
  const std::unique_ptr<Scene> designs[2] = {design(0), design(1)};
  const Scene* const scenes[2] = {designs[0].get(), designs[1].get()};

  // What each design loads once saved.
  std::string expected[2];
  for (int d = 0; d < 2; ++d) {
    const fs::path reference = dir / ("reference" + std::to_string(d)) / "bag.xml";
    ASSERT_TRUE(saveProject(*scenes[d], reference.string()));
    expected[d] = loadedFiles(reference);
    ASSERT_FALSE(expected[d].empty());
  }
  ASSERT_NE(expected[0], expected[1]);

  // Two saves as a child makes them, from the fork to the end, set the first range of kill moments;
  // every first save a child completes later refines it.
  const fs::path project = dir / "kill" / "bag.xml";
  ASSERT_TRUE(saveProject(*scenes[0], project.string()));
  std::vector<long> saveTimes;
  for (int d : {1, 0}) {
    SavingChild child(scenes, d, project);
    ASSERT_TRUE(child.started());
    saveTimes.push_back(child.firstSave());
    ASSERT_GT(saveTimes.back(), 0);
  }
  int onDisk = loadedDesign(project, expected);
  ASSERT_GE(onDisk, 0);

  std::mt19937 random(20240611);
  int kept = 0, replaced = 0, completed = 0;
  bool loadedKept = false, loadedReplaced = false;
  for (int kill = 0; kill < kKills; ++kill) {
    const int next = 1 - onDisk;
    // Anywhere up to a little past the save's end, so that some kills find it done; every other kill
    // near the end, where the files change names.
    const long median = medianSave(saveTimes);
    const long wait = std::uniform_int_distribution<long>(kill % 2 ? median * 3 / 4 : 0, median * 23 / 20)(random);
    SavingChild child(scenes, next, project);
    ASSERT_TRUE(child.started());
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    const bool killed = child.kill();
    const std::vector<long>& saves = child.saves();
    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(wait) + " us, " +
                 std::to_string(saves.size()) + " saves completed");
    ASSERT_TRUE(killed);
    for (long time : saves) ASSERT_GT(time, 0) << "a save failed";
    if (!saves.empty()) saveTimes.push_back(saves.front());

    const int design = loadedDesign(project, expected);
    if (design < 0) return;
    // The last save that completed is on disk, or the one after it that was running.
    const int count = static_cast<int>(saves.size());
    const int lastComplete = count == 0 ? onDisk : (next + count - 1) % 2, running = (next + count) % 2;
    EXPECT_TRUE(design == lastComplete || design == running) << "design " << design;
    completed += count;
    // The full load, meshes and folds, once for either outcome.
    bool& loaded = design == onDisk ? loadedKept : loadedReplaced;
    (design == onDisk ? kept : replaced) += 1;
    if (!loaded) expectLoadsAs(project, *scenes[design]);
    loaded = true;
    onDisk = design;
  }

  // The kills fell inside the saves: some left the previous project, some the new one.
  EXPECT_GT(kept, 0);
  EXPECT_GT(replaced, 0);
  // A complete save afterwards leaves nothing behind but its own files.
  ConsoleCapture capture;
  ASSERT_TRUE(saveProject(*scenes[1 - onDisk], project.string()));
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(loadedDesign(project, expected), 1 - onDisk);
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(project.parent_path() / "shape2d"))
    present.insert("shape2d\\" + entry.path().filename().string());
  EXPECT_EQ(present, namedFileSet(project));
  EXPECT_EQ(std::distance(fs::directory_iterator(project.parent_path()), fs::directory_iterator()), 2);

  std::printf(
      "%d kills in %.1f s (a save in the child takes %.0f ms; %d kept the previous project, %d left the new "
      "one; %d saves completed)\n",
      kKills, secondsSince(start), medianSave(saveTimes) / 1000.0, kept, replaced, completed);
}

}  // namespace
}  // namespace corvane
