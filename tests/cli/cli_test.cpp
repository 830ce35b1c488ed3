// corvane-cli run as a separate program, as a user or a script runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "cli/cli_run.h"
#include "files/project_file.h"
#include "model/workbench.h"
#include "support/test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::readFile;
using testing::runCli;
using testing::ScratchDir;
using testing::writeFile;

// Projects q onto each segment and keeps the shortest distance. Starting from the distance to the
// first point gives a curve of one point a result too, since an open one has no segments. The
// curve must not be empty: front() needs a point, and size() - 1 would wrap to a huge count. With
// q = (1, 1) and the segment (0, 0) to (2, 0), t is 2 / 4 = 0.5 and the distance 1.
double distanceToCurve(const Vec2& q, const Polyline& curve, bool closed) {
  double best = (q - curve.front()).norm();
  // A closed curve has one more segment, from its last point back to the first, which the modulo
  // below reaches: four points make three segments when open and four when closed.
  const size_t segments = closed ? curve.size() : curve.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vec2 a = curve[i], b = curve[(i + 1) % curve.size()];
    // Two equal neighbouring points would divide zero by zero. The tiny floor turns that into t =
    // 0, which measures the distance to the point itself. The clamp keeps the foot of the
    // perpendicular between the segment's ends.
    const double t = std::clamp((q - a).dot(b - a) / std::max((b - a).squaredNorm(), 1e-300), 0.0, 1.0);
    best = std::min(best, (a + t * (b - a) - q).norm());
  }
  return best;
}

// The two polylines trace the same curve, up to added points.
void expectSameCurve(const Polyline& a, const Polyline& b, bool closed) {
  // A failed ASSERT leaves only this helper, not the test that called it. It has to come before
  // front(), which needs a point.
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // The distances below ignore where a curve starts and which way it runs. Comparing the first
  // points catches a closed curve that begins at another vertex and an open one that is reversed.
  EXPECT_LT((a.front() - b.front()).norm(), 1e-5);
  // Both directions are needed. With a = (0,0) (1,0) and b = (0,0) (1,0) (1,1), every point of a
  // lies on b, and only the check of b against a notices that (1,1) is 1 away.
  for (const Vec2& q : a) EXPECT_LT(distanceToCurve(q, b, closed), 1e-5);
  for (const Vec2& q : b) EXPECT_LT(distanceToCurve(q, a, closed), 1e-5);
}

// The "v" points and "vt" coordinates of an OBJ file, in file order.
void readObjPoints(const fs::path& path, std::vector<Vec3>& points, std::vector<Vec2>& uvs) {
  // Points and coordinates are appended, so callers pass empty vectors. A coordinate that does not
  // parse puts the stream in its fail state, which ends the loop at that line.
  std::istringstream obj(readFile(path));
  for (std::string tag; obj >> tag;) {
    if (tag == "v") {
      Vec3 p;
      obj >> p.x() >> p.y() >> p.z();
      points.push_back(p);
    } else if (tag == "vt") {
      Vec2 uv;
      obj >> uv.x() >> uv.y();
      uvs.push_back(uv);
    }
    // Drops the rest of the line, so that the corners of a face or a trailing comment are not
    // taken for the next tag.
    obj.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
}

// runCli changes into a scratch folder before it starts the program, so this path is built from
// the source folder and not written relative to the test's own working folder.
const std::string kExample = (testing::sourceDir() / "examples" / "tote" / "tote.xml").string();

// The texts are looked up one by one, so their order in the help is free. A number such as 28 is
// only required to occur somewhere, not beside its label.
TEST(Cli, HelpListsCommandsAndParametersWithDefaults) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"Load Shapes=FILE", "Save Shapes=FILE", "clear", "mesh reso", "0.200", "kNN", "28",
                           "PtCloud/cloud/Rod Show", "Same Frame"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

// Each case must end with status 2 and name the offending text on standard error. Both spellings
// of an option occur, "--patch=..." as one argument and "--patch" followed by its value.
TEST(Cli, UsageErrorsNameTheCulpritAndRunNothing) {
  // One command line and a text its error output must contain; the text also labels the case in a
  // failure.
  struct Case {
    std::vector<std::string> args;
    std::string culprit;
  };
  // The escaped quotes belong to the text searched for. Some numbers fail for less obvious
  // reasons: 1e400 is a plain decimal but beyond the largest double, about 1.8e308, while 2e9
  // would still fit a 32-bit int, so only the range check refuses it. A label that two groups
  // share, such as MeshMode, must be given with its group.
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
      {{"--patch=0,0 1,1"}, "at least three points"},
      {{"--patch", "0,0 1,x 2,2"}, "\"1,x\" is not a point"},
      {{"--fold=ninety 0.1 0,0 1,1"}, "--fold needs ANGLE WIDTH"},
      {{"--fold=90 0.1 0,0"}, "at least two points"},
      {{"--seam=1,2 3,4,1"}, "\"1,2\" is not an arc START,END,FORWARD"},
      {{"--sew=4"}, "at least two vertices"},
      {{"--select-folds=0,0"}, "two corners"},
      {{"--fold-angle=30,200"}, "\"200\""},
      {{"--fold-width=0.5,x"}, "\"x\""},
      {{"--fold-angle="}, "at least one value"},
      // Numbers are plain decimals: no hexadecimal, infinity, not-a-number or trailing text.
      {{"--fold-angle=0x10"}, "\"0x10\""},
      {{"--fold-angle=30,1e400"}, "\"1e400\""},
      {{"--set", "mesh reso=inf"}, "\"inf\""},
      {{"--set", "mesh reso=0x1p-3"}, "\"0x1p-3\""},
      {{"--set", "gravity=nan"}, "\"nan\""},
      {{"--set", "extra iter=0x3"}, "\"0x3\""},
      {{"--patch=0,0 4,0 0x4,4"}, "\"0x4,4\""},
      {{"--fold=90deg 0.3 0,0 1,1"}, "--fold needs ANGLE WIDTH"},
      {{"--select-patch=0x1"}, "\"0x1\""},
      // Counts stop where the largest still runs in minutes.
      {{"--set", "iter=2e9"}, "\"iter\" must be in [0, 10000], not 2e9"},
      {{"--set", "extra iter=21"}, "\"extra iter\" must be in [0, 20], not 21"},
      {{"--script", "missing.cvs"}, "cannot read script"},
      {{"--dumps="}, "--dumps needs a folder"},
      {{"--dumps", "/dev/null", "clear"}, "\"/dev/null\" is not one"},
      // Parsed before anything runs: the save never happens.
      {{"Save Shapes=out.xml", "typo"}, "\"typo\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.culprit);
    ScratchDir dir;
    const CliRun run = runCli(dir.path(), c.args);
    // Status 2 stands for a command line that is refused before any step runs, status 1 for a step
    // that failed while running. Callers can tell the two apart without reading the message.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.culprit), std::string::npos) << run.err;
    // This bites in the last case, where a valid save stands to the left of the unknown command.
    EXPECT_FALSE(fs::exists(dir / "out.xml"));
  }
}

// A bare file name is a project to load. The error shows it joined to the working folder although
// it was given as a relative name, and the newline in the searched text makes the path the end of
// its line.
TEST(Cli, FailingStepStopsTheRunWithStatusOne) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"missing.xml", "Save Shapes=out.xml"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Failed to open file: " + (dir / "missing.xml").string() + "\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

// A model opened by mistake fails the load before anything is cleared, so the save after it never
// writes an empty project over the design.
TEST(Cli, LoadingANonProjectKeepsTheDesignAndFails) {
  ScratchDir dir;
  writeFile(dir / "model.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // The example is loaded first so that there is a design to lose, and the save stands last so
  // that it would run if the failed load did not stop the steps.
  const CliRun run = runCli(dir.path(), {kExample, "Load Shapes=model.obj", "Save Shapes=out.xml"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not a project file: " + (dir / "model.obj").string() + "\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

// Values a design cannot have are refused with a reason, and nothing is written.
// A run that must fail with `status` and say `message`, exporting nothing.
struct Refusal {
  // Labels the case in a failure; it plays no part in the run.
  const char* name;
  std::vector<std::string> args;
  int status;
  // Part of the error output, not the whole of it. A case may give just the stable end of a
  // message and leave out a number that precedes it.
  std::string message;
};

// Runs one case in a scratch folder of its own, so no file of an earlier case can be mistaken for
// this one's. Only out.obj is looked for, so a case that is to prove that nothing was exported has
// to use that name for its export.
void expectRefusal(const Refusal& c) {
  SCOPED_TRACE(c.name);
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), c.args);
  EXPECT_EQ(run.status, c.status);
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "out.obj"));
}

// The status shows where a value is caught. A mesh resolution of 0 is refused with the arguments,
// status 2. A fold width of 5 is a well-formed number and passes there, and the fold step then
// refuses it with status 1.
TEST(Cli, RefusesWhatADesignCannotHaveAndSaysWhy) {
  const std::string square = "--patch=0,0 4,0 4,4 0,4";
  // The shapes are chosen to break one rule each. The outline 0,0 4,4 4,0 0,4 crosses itself at
  // (2, 2), and the fold at x = 6 lies outside the square, which ends at x = 4. In the export
  // under a file, the save before it makes bag.xml a regular file, so no folder of that name can
  // be created.
  const Refusal cases[] = {
      {"zero resolution", {"--set", "mesh reso=0", square}, 2, "\"mesh reso\" must be greater than 0, not 0"},
      {"negative resolution", {"--set", "mesh reso=-0.5", square}, 2, "\"mesh reso\" must be greater than 0, not -0.5"},
      {"negative count", {"--set", "extra iter=-1", square}, 2, "\"extra iter\" must be in [0, 20], not -1"},
      {"width over 1", {square, "--fold=90 5 2,0 2,4", "Export2Obj=out.obj"}, 1, "fold width 5 is outside [0, 1]"},
      {"negative width", {square, "--fold=90 -1 2,0 2,4", "Export2Obj=out.obj"}, 1, "fold width -1 is outside [0, 1]"},
      {"angle past half a turn",
       {square, "--fold=400 0.2 2,0 2,4", "Export2Obj=out.obj"},
       1,
       "fold angle 400 is outside [-180, 180] degrees"},
      {"fold beside the patch",
       {square, "--fold=90 0.2 6,0 6,4", "Export2Obj=out.obj"},
       1,
       "the fold stroke misses patch 0"},
      {"outline crossing itself", {"--patch=0,0 4,4 4,0 0,4", "Export2Obj=out.obj"}, 1, "the outline crosses itself"},
      {"empty design", {"Export2Obj=out.obj"}, 1, "nothing to export: the design has no patch"},
      {"export under a file",
       {square, "Save Shapes=bag.xml", "Export2Obj=bag.xml/out.obj"},
       1,
       "Failed to save file to : "},
      {"sew optimisation without a patch", {"doSewOptimize", "Export2Obj=out.obj"}, 1, "no patch selected"},
      {"sewing without a patch", {"--sew=0 1", "Export2Obj=out.obj"}, 1, "no patch selected"},
      {"closed fold leaving the patch",
       {square, "--fold=90 0.2 closed 1,1 6,1 6,3 1,3", "Export2Obj=out.obj"},
       1,
       "a closed fold must lie inside its patch: this one leaves patch 0"},
      {"a deformation step before the sheet has a seed",
       {square, "calcKinematics", "Export2Obj=out.obj"},
       1,
       "Please specify a fold seed vertex"},
  };
  for (const Refusal& c : cases) expectRefusal(c);
}

// Inputs that once crashed the tool, made it read one endless line or resample without end.
TEST(Cli, EndlessAndHugeInputsAreRefusedWithAMessage) {
  const std::string square = "--patch=0,0 4,0 4,4 0,4";
  // The limit of 1e15 itself is accepted as a number, so that outline fails only as a step: its
  // sides add up to 3.414e15, which at resolution 0.2 makes 1.71e16 points. In the last case the
  // triangle count falls with the square of the resolution, so getting from 7.14e9 to 5e6 takes
  // one about 37.8 times coarser, 7.56, and the suggested 7.63 lies just above that.
  const Refusal cases[] = {
      {"script from a device", {"--script", "/dev/zero"}, 2, "/dev/zero is not a regular file"},
      {"project from a device", {"Load Shapes=/dev/zero"}, 1, "/dev/zero is not a regular file"},
      {"model from a device", {"loadRelaxGridize=/dev/zero"}, 1, "/dev/zero is not a regular file"},
      {"outline at 1e300", {"--patch=0,0 1e300,0 0,1e300"}, 2, "a number is not finite or beyond ±1e15"},
      {"fold to 1e300", {square, "--fold=90 0.2 2,0 2,1e300"}, 2, "a number is not finite or beyond ±1e15"},
      {"outline at 1e15", {"--patch=0,0 1e15,0 0,1e15"}, 1, "would need 1.71e+16 points (at most 1e+07)"},
      {"resolution of 1e-300", {"--set", "mesh reso=1e-300", square}, 1, "points (at most 1e+07)"},
      {"10,000 units at the default resolution",
       {"--patch=0,0 10000,0 10000,10000 0,10000"},
       1,
       "patch 0 would need about 7.14e+09 triangles at mesh reso 0.2 (at most 5e+06): a mesh reso of 7.63 or more "
       "fits"},
  };
  for (const Refusal& c : cases) expectRefusal(c);
}

// Two writers, the OBJ export and the base grid, each get a path whose two folders do not exist
// yet. The field SVG differs: a later test expects it to fail when its folder is absent.
TEST(Cli, WritersMakeTheFoldersTheyNeed) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"--patch=0,0 4,0 4,4 0,4", "Export2Obj=new/folder/bag.obj",
                                         "createBaseGrid=grids/cylinder/base.base"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(dir / "new" / "folder" / "bag.obj"));
  EXPECT_TRUE(fs::is_regular_file(dir / "grids" / "cylinder" / "base.base"));
}

// Every run draws the same random numbers unless --seed says otherwise, so a LIC image repeats.
TEST(Cli, SeedChoosesTheRandomNumbers) {
  ScratchDir dir;
  // Runs --lic on the example and returns the values it writes as text beside the image. A folder
  // for each run keeps the results apart. The check is an EXPECT because ASSERT returns without a
  // value and so cannot be used in a function that returns one.
  const auto licText = [&](const std::vector<std::string>& seed, const std::string& folder) {
    std::vector<std::string> args = seed;
    args.insert(args.end(), {kExample, "--lic", folder + "/lic.png"});
    const CliRun run = runCli(dir.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    return readFile(dir / folder / "FieldLIC.txt");
  };
  // Two runs with equal settings must agree before a difference between seeds means anything. Seed
  // 7 is given in both spellings, so equal texts also show that these are read alike.
  const std::string plain = licText({}, "a"), again = licText({}, "b");
  const std::string seven = licText({"--seed=7"}, "c"), sevenAgain = licText({"--seed", "7"}, "d");
  const std::string eight = licText({"--seed=8"}, "e");
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain, again);
  EXPECT_EQ(seven, sevenAgain);
  EXPECT_NE(seven, eight);
  EXPECT_NE(seven, plain);
  // 4294967296 is 2 to the power 32, one more than a 32-bit unsigned number holds. Cut to 32 bits
  // it would quietly become seed 0, so it has to be refused like a negative number or a word.
  for (const std::string bad : {"--seed=x", "--seed=-1", "--seed=4294967296"}) {
    const CliRun run = runCli(dir.path(), {bad, kExample});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.err.find("--seed needs a whole number from 0 to 4294967295"), std::string::npos) << run.err;
  }
}

TEST(Cli, SavedCopyOfTheExampleLoadsBackToTheSameScene) {
  ScratchDir dir;
  // The save lands in the working folder, not beside the example.
  const CliRun first = runCli(dir.path(), {kExample, "Save Shapes=copy/bag.xml"});
  // The rest of the test reads the saved file, so a failure here ends the test.
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_TRUE(fs::is_regular_file(dir / "copy" / "bag.xml"));
  // A relative save path counts from the working folder even when the project was loaded from
  // elsewhere. Otherwise this run would write into the source tree.
  EXPECT_FALSE(fs::exists(fs::path(kExample).parent_path() / "copy"));

  // Same patches; every loop, arc and fold line the same curve (a reload may resample a fold).
  const auto expectSameScene = [](const Scene& a, const Scene& b) {
    // The counts are asserted before the loops because the loops run over a and use the same
    // indices in b. A failed ASSERT leaves only this lambda, and the test then goes on with its
    // next step.
    ASSERT_EQ(a.patchCount(), b.patchCount());
    for (int p = 0; p < a.patchCount(); ++p) {
      ASSERT_EQ(a.outlines[p].size(), b.outlines[p].size());
      // Loop 0 is the outline and the loops after it are holes. The holes are compared with a
      // segment from their last point back to the first, the outline without one.
      for (size_t l = 0; l < a.outlines[p].size(); ++l) expectSameCurve(a.outlines[p][l], b.outlines[p][l], l > 0);
      ASSERT_EQ(a.sewingArcs[p].size(), b.sewingArcs[p].size());
      for (size_t c = 0; c < a.sewingArcs[p].size(); ++c)
        expectSameCurve(a.sewingArcs[p][c], b.sewingArcs[p][c], false);
      ASSERT_EQ(a.folds[p].size(), b.folds[p].size());
      for (size_t f = 0; f < a.folds[p].size(); ++f) {
        EXPECT_EQ(a.folds[p][f].closed, b.folds[p][f].closed);
        EXPECT_NEAR(a.folds[p][f].angle, b.folds[p][f].angle, 1e-6);
        EXPECT_NEAR(a.folds[p][f].width, b.folds[p][f].width, 1e-6);
        expectSameCurve(a.folds[p][f].points, b.folds[p][f].points, a.folds[p][f].closed);
      }
    }
  };
  // These projects are loaded inside the test process, so the files the program saved are judged
  // by their scenes and not by their text.
  Workbench original, copy, again;
  ASSERT_TRUE(loadProject(original, kExample));
  // With two patches or more, the comparison also covers that patches keep their order and do not
  // swap folds or arcs.
  ASSERT_GE(original.scene->patchCount(), 2);
  ASSERT_TRUE(loadProject(copy, (dir / "copy" / "bag.xml").string()));
  expectSameScene(*original.scene, *copy.scene);
  // A second generation: the saved copy is loaded and saved once more, then compared with the
  // example and not with the first copy. Small shifts that add up over the rounds therefore count
  // against the same tolerance.
  const CliRun second = runCli(dir.path(), {"copy/bag.xml", "Save Shapes=again/bag.xml"});
  ASSERT_EQ(second.status, 0) << second.err;
  ASSERT_TRUE(loadProject(again, (dir / "again" / "bag.xml").string()));
  expectSameScene(*original.scene, *again.scene);
}

// The designer's round trip: a saved bag reloads and folds into the same bag.
TEST(Cli, ASavedBagReloadsAndFoldsTheSame) {
  ScratchDir dir;
  // The save comes after doDeform, so this also covers that a design saved in its folded state
  // reloads as one that can be folded afresh.
  const CliRun saved = runCli(dir.path(), {kExample, "doDeform", "Export2Obj=before.obj", "Save Shapes=copy/bag.xml"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const CliRun reloaded = runCli(dir.path(), {"copy/bag.xml", "doDeform", "Export2Obj=after.obj"});
  ASSERT_EQ(reloaded.status, 0) << reloaded.err;
  std::vector<Vec3> pointsBefore, pointsAfter;
  std::vector<Vec2> uvsBefore, uvsAfter;
  readObjPoints(dir / "before.obj", pointsBefore, uvsBefore);
  readObjPoints(dir / "after.obj", pointsAfter, uvsAfter);
  // Two empty or nearly empty exports would agree with each other, so the comparison first asks
  // for a mesh of some size.
  ASSERT_GT(pointsBefore.size(), 100u);
  ASSERT_EQ(pointsAfter.size(), pointsBefore.size());
  ASSERT_EQ(uvsAfter.size(), uvsBefore.size());
  // Vertices are compared by index, which demands that the reloaded project is meshed into the
  // same vertices in the same order. ASSERT stops at the first one that differs instead of
  // reporting each of them.
  for (size_t i = 0; i < pointsBefore.size(); ++i) {
    ASSERT_LT((pointsAfter[i] - pointsBefore[i]).norm(), 1e-5) << "vertex " << i;
    ASSERT_LT((uvsAfter[i] - uvsBefore[i]).norm(), 1e-5) << "vertex " << i;
  }
}

// Setting a parameter, loading, saving and clearing are interleaved, so each output depends on the
// steps to its left alone.
TEST(Cli, StepsRunLeftToRight) {
  ScratchDir dir;
  writeFile(dir / "p" / "shape2d" / "s.skt", "1 0 0\n3\n0 0\n1 0\n0 1\n");
  // The sketch path is written with a backslash while the file lies in the folder shape2d, so the
  // load succeeds only if the backslash is taken as a folder separator.
  writeFile(dir / "p" / "p.xml", "<?xml version=1 ?>\n<PATCH><sketchfile>shape2d\\s.skt</sketchfile></PATCH>\n");
  const CliRun run =
      runCli(dir.path(), {"--set", "mesh reso=0.5", "p/p.xml", "Save Shapes=a.xml", "--set=mesh reso=0.75", "p/p.xml",
                          "--summary", "Save Shapes=b", "clear", "--summary"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The two saves must hold the resolutions in force when they ran. If all parameters were applied
  // before the first step, both files would say 0.75.
  EXPECT_NE(readFile(dir / "a.xml").find("<reso>0.5</reso>"), std::string::npos);
  // The second save was given as plain "b"; the extension is added to it.
  EXPECT_NE(readFile(dir / "b.xml").find("<reso>0.75</reso>"), std::string::npos);
  std::string summary;
  for (size_t start = 0, end; start < run.out.size(); start = end + 1) {
    end = run.out.find('\n', start);
    const std::string line = run.out.substr(start, end - start);
    // Lines that start with "#.CV" are left out, so the exact comparison below sees the remaining
    // output only.
    if (line.rfind("#.CV", 0) != 0) summary += line + "\n";
  }
  // The sketch is a right triangle with legs of 1, hence area 0.5. A triangulated sheet without
  // holes has 2 x inner + border - 2 faces, so 6 vertices with 4 faces means six border points and
  // no inner one. The final "patches: 0" comes from the second --summary, after clear.
  EXPECT_EQ(summary,
            "patches: 1\npatch 0: 1 loops (0 holes), 0 folds, 0 arcs; 1 x 1, area 0.5, 6 vertices, 4 faces\n"
            "  corners: v0 (0, 0), v2 (0, 1), v1 (1, 0)\npatches: 0\n");
}

TEST(Cli, BaseGridCommandsWriteTheirFiles) {
  ScratchDir dir;
  // The sample cylinder, then a flat 2 x 2 model relaxed and gridded beside itself.
  writeFile(dir / "m" / "sheet.obj",
            "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n"
            "vt 0 0\nvt 1 0\nvt 2 0\nvt 0 1\nvt 1 1\nvt 2 1\nf 1 2 5\nf 1 5 4\nf 2 3 6\nf 2 6 5\n");
  // createBaseGrid is given the name of its file, while loadRelaxGridize derives one by appending
  // ".base" to the model's path and so writes into the model's folder.
  const CliRun run = runCli(dir.path(), {"createBaseGrid=c.base", "loadRelaxGridize=m/sheet.obj"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string cylinder = readFile(dir / "c.base");
  EXPECT_EQ(cylinder.substr(0, cylinder.find('\n')), "61 101");
  // A header line with the two grid sizes is followed by one line for each grid point: 1 + 61 x
  // 101 = 6162 lines.
  EXPECT_EQ(std::count(cylinder.begin(), cylinder.end(), '\n'), 1 + 61 * 101);
  const std::string grid = readFile(dir / "m" / "sheet.obj.base");
  EXPECT_EQ(grid.substr(0, grid.find('\n')), "31 51");
  EXPECT_EQ(std::count(grid.begin(), grid.end(), '\n'), 1 + 31 * 51);
  // A flat model relaxes to itself: the grid's last point is the layout's far corner (2, 1, 0).
  std::istringstream last(grid.substr(grid.rfind('\n', grid.size() - 2) + 1));
  double x = 0, y = 0, z = 0;
  // Requires three numbers on the last line; without this check a shorter line would be compared
  // with leftover zeros.
  ASSERT_TRUE(last >> x >> y >> z);
  EXPECT_LT((Vec3(x, y, z) - Vec3(2, 1, 0)).norm(), 1e-4);
}

TEST(Cli, FieldSvgDrawsOneGlyphPerVertexOfEveryPatch) {
  ScratchDir dir;
  // The first run names a folder that does not exist and has to fail, since this writer does not
  // create it. The same command succeeds once the folder is there.
  const CliRun run = runCli(dir.path(), {kExample, "calcFoldField", "--field-svg", "out/field"});
  ASSERT_NE(run.status, 0) << "the folder out does not exist";
  EXPECT_NE(run.err.find("Failed to save file to : "), std::string::npos) << run.err;
  fs::create_directories(dir / "out");
  const CliRun second = runCli(dir.path(), {kExample, "calcFoldField", "--field-svg", "out/field", "--summary"});
  ASSERT_EQ(second.status, 0) << second.err;
  testing::ConsoleCapture capture;
  Workbench wb;
  ASSERT_TRUE(loadProject(wb, kExample));
  // The expected counts come from loading the same project in the test process, so this relies on
  // a project being meshed alike in both programs. The option's value is a prefix: "out/field"
  // becomes out/field_0.svg, out/field_1.svg and so on.
  for (size_t p = 0; p < wb.scene->meshes.size(); ++p) {
    SCOPED_TRACE(p);
    const std::string svg = readFile(dir / "out" / ("field_" + std::to_string(p) + ".svg"));
    size_t lines = 0;
    // The space after "<line" keeps longer tag names that begin alike, such as linearGradient, out
    // of the count.
    for (size_t at = svg.find("<line "); at != std::string::npos; at = svg.find("<line ", at + 1)) ++lines;
    EXPECT_EQ(lines, wb.scene->meshes[p]->n_vertices());
  }
}

// Every file below `folder`, folders included, by its path relative to it.
std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

// Debug dumps are written only into the folder --dumps names, never beside the project or into
// the working folder: the border equations of the sew optimisation, n lines of n + 1 numbers for a
// border of n points, and the LIC image a picture shows, 320 lines of 320 values.
TEST(Cli, DumpsGoOnlyIntoTheDumpFolder) {
  // The number of border points that sets the size of the matrix is taken from the loaded example,
  // so the test follows the example if it changes.
  Workbench loaded;
  {
    // The capture lives in this inner block only and ends before the program runs below.
    testing::ConsoleCapture quiet;
    ASSERT_TRUE(loadProject(loaded, kExample));
  }
  // The border is read through this pointer on the next line, so its absence must end the test.
  ASSERT_NE(loaded.scene->sewing, nullptr);
  const size_t borderPoints = loaded.scene->sewing->boundary.size();
  // Each case gives the steps to run, the dump they produce, and the lines and numbers per line
  // expected in it. Paths start with ".." because the program runs in "work", a sibling of the
  // folders that hold the project and the picture.
  const struct {
    const char* name;
    std::vector<std::string> steps;
    const char* dump;
    size_t lines, numbers;  // per line
  } cases[] = {
      {"sew optimisation", {"../tote/tote.xml", "doSewOptimize"}, "mat.txt", borderPoints, borderPoints + 1},
      {"picture of the LIC image",
       {"../tote/tote.xml", "--set", "showFoldlet=1", "--set", "showStreamline=1", "--snapshot=../pictures/lic.png"},
       "FieldLIC.txt",
       320,
       320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    // Works on a copy of the example, so a file written beside the project shows up in the listing
    // and never reaches the source tree. Project folder, working folder and picture folder are
    // separate, which tells the possible places apart.
    fs::copy(fs::path(kExample).parent_path(), dir / "tote", fs::copy_options::recursive);
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "pictures");
    // The listing before the run is the yardstick: without --dumps the tree must come back
    // unchanged.
    const std::set<std::string> before = filesBelow(dir.path());
    const CliRun plain = runCli(dir / "work", c.steps);
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::set<std::string> after = filesBelow(dir.path());
    // The picture was asked for and is no dump. In the case that draws none, the erase does
    // nothing.
    after.erase("pictures/lic.png");
    EXPECT_EQ(after, before);

    std::vector<std::string> dumping = c.steps;
    // The option goes in front of the steps, and the folder is two levels deep to show that both
    // are created. filesBelow lists folders as well, hence the three new entries below.
    dumping.insert(dumping.begin(), "--dumps=dumps/run1");
    const CliRun dumped = runCli(dir / "work", dumping);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    after = filesBelow(dir.path());
    after.erase("pictures/lic.png");
    std::set<std::string> expected = before;
    expected.insert({"work/dumps", "work/dumps/run1", "work/dumps/run1/" + std::string(c.dump)});
    EXPECT_EQ(after, expected);
    std::istringstream lines(readFile(dir / "work" / "dumps" / "run1" / c.dump));
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      std::istringstream numbers(line);
      size_t n = 0;
      // Reading stops at the first thing that is not a number, so a stray word in a row makes the
      // count too small.
      for (double value; numbers >> value;) ++n;
      ASSERT_EQ(n, c.numbers) << "line " << count + 1;
    }
    EXPECT_EQ(count, c.lines);
  }
}

// The LIC image of the selected patch: a 320 x 320 grey PNG that ImageMagick reads, and its values as
// text beside it rather than in the working folder.
TEST(Cli, LicWritesA320PixelImageWithItsTextBesideIt) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {kExample, "--lic", "out/lic.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(dir / "FieldLIC.txt"));
  const std::string text = readFile(dir / "out" / "FieldLIC.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 320);
  // Each value is followed by a space, the last of a line included. Spaces used only between
  // values would give 319 a line, not 320.
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 320 * 320);
  // Needs ImageMagick's identify on the PATH. std::system returns only a status, so the output
  // goes through a file, and both paths are quoted for the shell.
  const std::string command = "identify -format '%w %h %m %[colorspace]' " +
                              testing::shellQuote((dir / "out" / "lic.png").string()) +
                              " > " + testing::shellQuote((dir / "identify.txt").string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(dir / "identify.txt"), "320 320 PNG Gray");

  // The run above selects nothing itself, so opening the example leaves a patch selected. With no
  // project there is none, and the step fails without creating the image.
  const CliRun nothing = runCli(dir.path(), {"--lic=lic.png"});
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.err.find("no patch selected"), std::string::npos) << nothing.err;
  EXPECT_FALSE(fs::exists(dir / "lic.png"));
}

// The streamlines traced through a straight fold at 30° to u, read by Python's XML parser: every
// polyline step away from the border runs along the fold within 1° (SVG's y grows downwards).
// Without traced streamlines the step fails and writes nothing.
TEST(Cli, StreamlinesAreWrittenAsPolylinesAlongAStraightFold) {
  ScratchDir dir;
  const std::vector<std::string> fold = {"-q", "--set=mesh reso=0.25", "--patch=0,0 4,0 4,3 0,3",
                                         "--fold=90 0.3 0,0.5 4,2.8094", "calcFoldField"};
  std::vector<std::string> steps = fold;
  steps.insert(steps.end(), {"--set=seed ratio=6", "generateStreamLine", "--streamlines=out/lines.svg"});
  const CliRun run = runCli(dir.path(), steps);
  ASSERT_EQ(run.status, 0) << run.err;
  writeFile(dir / "directions.py", R"(import math, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
width, height = map(float, root.get("viewBox").split()[2:])
margin = 0.125 + 0.25  # the picture's margin, then one mesh step
inside = lambda p: margin <= p[0] <= width - margin and margin <= p[1] <= height - margin
steps, worst = 0, 0.0
for line in root.iter("{http://www.w3.org/2000/svg}polyline"):
    points = [tuple(map(float, p.split(","))) for p in line.get("points").split()]
    for a, b in zip(points, points[1:]):
        if inside(a) and inside(b):
            turn = math.degrees(math.atan2(a[1] - b[1], b[0] - a[0])) - 30
            worst = max(worst, abs((turn + 90) % 180 - 90))
            steps += 1
print(steps, worst)
)");
  const std::string command = "python3 " + testing::shellQuote((dir / "directions.py").string()) + " " +
                              testing::shellQuote((dir / "out" / "lines.svg").string()) + " > " +
                              testing::shellQuote((dir / "directions.txt").string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream read(readFile(dir / "directions.txt"));
  int segments = 0;
  double worst = 180;
  ASSERT_TRUE(read >> segments >> worst);
  EXPECT_GE(segments, 20);
  EXPECT_LT(worst, 1);

  steps = fold;
  steps.push_back("--streamlines=none.svg");
  const CliRun nothing = runCli(dir.path(), steps);
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(
      nothing.err.find("--streamlines: no streamlines traced on the selected patch: run generateStreamLine first"),
      std::string::npos)
      << nothing.err;
  EXPECT_FALSE(fs::exists(dir / "none.svg"));
}

// A script's mistakes are named by file and line, with the line as written and the nearest names.
TEST(Cli, ScriptErrorsNameTheLineAndSuggest) {
  ScratchDir dir;
  writeFile(dir / "bag.cvs",
            "# a square bag\n--patch 0,0 4,0 4,4 0,4\n--set \"mesh reso=0.5\"\n\"doDefrom\"\nExport2Obj=out.obj\n");
  const CliRun typo = runCli(dir.path(), {"--script", "bag.cvs"});
  EXPECT_EQ(typo.status, 2);
  const std::string where = (dir / "bag.cvs").string() + ":4";
  EXPECT_NE(typo.err.find(where + ": unknown command \"doDefrom\" (did you mean \"doDeform\"?)"), std::string::npos)
      << typo.err;
  // The line is repeated as written, quotes included, on a line of its own indented by four
  // spaces.
  EXPECT_NE(typo.err.find("\n    \"doDefrom\"\n"), std::string::npos) << typo.err;
  EXPECT_FALSE(fs::exists(dir / "out.obj"));

  // Quoted command names and values work; a step that fails at run time names its line too.
  writeFile(dir / "sew.cvs", "--patch 0,0 4,0 4,4 0,4\n\"Save Shapes=a b/bag.xml\"\n--sew 1 100000\n");
  const CliRun failing = runCli(dir.path(), {"--script", "sew.cvs"});
  EXPECT_EQ(failing.status, 1);
  EXPECT_TRUE(fs::exists(dir / "a b" / "bag.xml"));
  // The step is reported as "--sew=1 100000" although the script separates option and value by a
  // space. The number fails because the square's border of length 16 has about 80 points at
  // resolution 0.2.
  EXPECT_NE(failing.err.find((dir / "sew.cvs").string() + ":3: step \"--sew=1 100000\" failed"), std::string::npos)
      << failing.err;

  // The text searched for may stop right after a suggested name, which leaves room for further
  // suggestions behind it.
  const Refusal cases[] = {
      {"misspelt parameter", {"--set", "mesh res=1"}, 2, "unknown parameter \"mesh res\" (did you mean \"mesh reso\""},
      {"misspelt option", {"--sumary"}, 2, "unknown option \"--sumary\" (did you mean \"--summary\"?)"},
      {"the two test commands have names of their own",
       {"test"},
       2,
       "unknown command \"test\" (did you mean \"testFoldletSum\""},
  };
  for (const Refusal& c : cases) expectRefusal(c);
}

// A script written in an editor that adds a byte-order mark, with comments after steps as in a
// shell: "#" starts a comment only at the start of a word outside quotes.
TEST(Cli, ScriptsSkipAByteOrderMarkAndTrailingComments) {
  ScratchDir dir;
  // Each line puts the hash in a different place: after spaces, after a tab, behind a closing
  // quote, at the start of an indented line, inside a word, inside either kind of quotes, and as
  // the last character. The file names then show which hashes were kept.
  writeFile(dir / "bag.cvs",
            "\xEF\xBB\xBF--patch 0,0 4,0 4,4 0,4   # a square panel\n"
            "--set \"mesh reso=0.5\"\t# coarse\n"
            "--fold=\"90 0.3 1,0 1,4\" # right angle\n"
            "--select-folds=\"0.5,-1 1.5,5\"\n"
            "--fold-angle=30  # steeper\n"
            "   # a comment line, indented\n"
            "\"Save Shapes=a#b.xml\"  # the hash in quotes stays\n"
            "Export2Obj=c#d.obj\n"
            "'Export2Obj=e # f.obj'\n"
            "--summary #\n");
  const CliRun run = runCli(dir.path(), {"--script", "bag.cvs"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(dir / "a#b.xml"));
  EXPECT_TRUE(fs::exists(dir / "c#d.obj"));  // inside a word, as in a shell
  EXPECT_TRUE(fs::exists(dir / "e # f.obj"));
  // The fold is created at 90 degrees along x = 1, the rectangle from x = 0.5 to 1.5 selects it,
  // and the next step sets it to 30. Seeing 30 in the summary means that all three lines were read
  // without their comments.
  EXPECT_NE(run.out.find("fold 0: 30 degrees"), std::string::npos) << run.out;

  // A byte-order mark counts only at the very start: later on it is part of the line.
  writeFile(dir / "late.cvs",
            "clear\n\xEF\xBB\xBF"
            "clear\n");
  // The literal above is split after the mark because a hexadecimal escape takes in every hex
  // digit that follows it, and the "c" of "clear" is one.
  const CliRun late = runCli(dir.path(), {"--script", "late.cvs"});
  EXPECT_EQ(late.status, 2);
  EXPECT_NE(late.err.find("late.cvs:2: unknown command"), std::string::npos) << late.err;
}

TEST(Cli, HelpOnOneTopic) {
  ScratchDir dir;
  // A topic can be a command, an option with or without its dashes, or a parameter's label.
  const struct {
    const char* topic;
    const char* shown;
  } cases[] = {{"doDeform", "fold every patch into 3-D"},
               {"fold", "--fold=ANGLE WIDTH [closed] X,Y X,Y"},
               {"--seam", "mark two border arcs to sew"},
               {"mesh reso", "Material/soft fold"},
               {"quiet", "-q, --quiet"},
               {"iter", "in [0, 10000]"},
               {"extra iter", "in [0, 20]"},
               {"snapshot", "each from 2 to 8192"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    const CliRun run = runCli(dir.path(), {"--help", c.topic});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    // The texts searched for would also be found in the full help, so the length is what shows
    // that only the topic was printed.
    EXPECT_LT(run.out.size(), 600u) << "the whole help instead of the topic";
  }
  // An unknown topic is treated like any other usage error: status 2 and the nearest name.
  const CliRun unknown = runCli(dir.path(), {"--help=doDefrm"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no help on \"doDefrm\" (did you mean \"doDeform\"?)"), std::string::npos);
}

// Quiet: the solvers' messages go, the summary stays; errors still reach standard error.
TEST(Cli, QuietKeepsOnlyTheSummaryAndErrors) {
  ScratchDir dir;
  const std::string script = (testing::sourceDir() / "examples" / "bag" / "bag.cvs").string();
  // The same script runs with and without -q in one folder. Comparing the two outputs keeps the
  // test independent of the exact numbers in the summary.
  const CliRun loud = runCli(dir.path(), {"--script", script});
  const CliRun quiet = runCli(dir.path(), {"-q", "--script", script});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_NE(loud.out.find("border sewing complete..."), std::string::npos);
  EXPECT_EQ(quiet.out.find("border sewing complete..."), std::string::npos);
  // rfind with position 0 tests for a prefix: nothing may be printed before the summary.
  EXPECT_EQ(quiet.out.rfind("patches: 1\n", 0), 0u) << quiet.out;
  // The quiet output must occur in the loud one as one unbroken piece, so no line may differ or
  // have another line pushed in between.
  EXPECT_NE(loud.out.find(quiet.out), std::string::npos) << "the quiet summary is the loud one";
  const CliRun failing = runCli(dir.path(), {"--quiet", "--patch=0,0 4,0 4,4 0,4", "--sew=1 100000"});
  EXPECT_EQ(failing.status, 1);
  // No summary was asked for, so standard output must be entirely empty while the error still
  // arrives on the other stream.
  EXPECT_EQ(failing.out, "");
  EXPECT_NE(failing.err.find("step \"--sew=1 100000\" failed"), std::string::npos);
  const CliRun verbose = runCli(dir.path(), {"--verbose", "--patch=0,0 4,0 4,4 0,4"});
  // The searched text stops before the duration, which differs from run to run.
  EXPECT_NE(verbose.out.find("corvane-cli: step \"--patch=0,0 4,0 4,4 0,4\" took "), std::string::npos);
}

// The faces of an OBJ file as vertex indices from 0 ("f a/a b/b c/c").
std::vector<std::array<int, 3>> readObjFaces(const fs::path& path) {
  std::vector<std::array<int, 3>> faces;
  std::istringstream obj(readFile(path));
  for (std::string line; std::getline(obj, line);) {
    // The space after the f excludes other tags that begin with that letter. Faces are taken to be
    // triangles: three corners are read from each line.
    if (line.rfind("f ", 0) != 0) continue;
    std::istringstream corners(line.substr(2));
    std::array<int, 3> face{};
    for (int& corner : face) {
      std::string word;
      corners >> word;
      // stoi stops at the slash, so "12/12" gives 12, and index 11 after the shift from OBJ's
      // counting from 1.
      corner = std::stoi(word) - 1;
    }
    faces.push_back(face);
  }
  return faces;
}

// The edges that only one face uses, each once.
std::vector<std::pair<int, int>> borderEdges(const std::vector<std::array<int, 3>>& faces) {
  // Neighbouring faces run along a shared edge in opposite directions, so the smaller index goes
  // first in the key and both count for one entry. For the triangles 0 1 2 and 0 2 3, the edge (0,
  // 2) is counted twice and the other four edges once, which leaves four border edges.
  std::map<std::pair<int, int>, int> uses;
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) ++uses[std::minmax(f[k], f[(k + 1) % 3])];
  std::vector<std::pair<int, int>> border;
  for (const auto& [edge, count] : uses)
    if (count == 1) border.push_back(edge);
  return border;
}

// The number of closed loops the border edges make.
int borderLoopCount(const std::vector<std::pair<int, int>>& border) {
  // A union-find over the border's vertices: each entry points towards the representative of its
  // group, and a vertex that points to itself is one. Counting groups equals counting loops as
  // long as no two loops share a vertex.
  std::map<int, int> parent;
  // Shortens the chain on the way back, so later lookups are quick. It is a std::function because
  // a plain lambda cannot call itself by name.
  std::function<int(int)> root = [&](int v) { return parent[v] == v ? v : parent[v] = root(parent[v]); };
  // Every vertex has to be entered as its own group before any are joined. Looking up an absent
  // one with [] would insert 0 as its parent and tie it to vertex 0.
  for (const auto& [a, b] : border) parent.try_emplace(a, a), parent.try_emplace(b, b);
  for (const auto& [a, b] : border) parent[root(a)] = root(b);
  int loops = 0;
  // root() rewrites values here but adds no key, so the loop over the map stays valid. The edges
  // 0-1, 1-2, 2-0 and 3-4, 4-5, 5-3 leave two vertices that are their own root.
  for (const auto& [v, p] : parent) loops += root(v) == v;
  return loops;
}

// A tote with a handle hole, from design steps alone: the exported sheet has two border loops (the
// outline and the hole), the flat area of the panel less the hole, and it folds out of its plane.
TEST(Cli, AToteWithAHandleHoleFromDesignStepsAlone) {
  ScratchDir dir;
  const CliRun run = runCli(
      dir.path(), {"-q", "--patch=0,0 4,0 4,5 0,5", "--hole=1.5,4.2 2.5,4.2 2.5,4.6 1.5,4.6", "--fold=90 0.3 1,0 1,5",
                   "--fold=90 0.3 3,0 3,5", "doDeform", "--summary", "Export2Obj=tote.obj", "Save Shapes=tote.xml"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The panel is 4 x 5 = 20 and the hole 1 x 0.4 = 0.4, hence 19.6.
  EXPECT_NE(run.out.find("patch 0: 2 loops (1 holes), 2 folds, 0 arcs; 4 x 5, area 19.6,"), std::string::npos)
      << run.out;
  std::vector<Vec3> points;
  std::vector<Vec2> uvs;
  readObjPoints(dir / "tote.obj", points, uvs);
  const auto faces = readObjFaces(dir / "tote.obj");
  EXPECT_EQ(borderLoopCount(borderEdges(faces)), 2);
  double area = 0, height = 0;
  for (const auto& f : faces) {
    // The vt coordinates hold the flat layout even after folding, so the area is measured on them
    // and not on the folded points. The face indices serve both lists because each corner is
    // written with the same number twice.
    const Vec2 u = uvs[f[1]] - uvs[f[0]], v = uvs[f[2]] - uvs[f[0]];
    area += std::abs(u.x() * v.y() - u.y() * v.x()) / 2;
  }
  for (const Vec3& p : points) height = std::max(height, std::abs(p.z()));
  EXPECT_NEAR(area, 20 - 0.4, 1e-4);
  EXPECT_GT(height, 0.5);
  // The hole is kept by the project.
  Workbench reloaded;
  ASSERT_TRUE(loadProject(reloaded, (dir / "tote.xml").string()));
  // The outline and one hole.
  EXPECT_EQ(reloaded.scene->outlines[0].size(), 2u);

  const std::string patch = "--patch=0,0 4,0 4,5 0,5", fold = "--fold=90 0.3 1,0 1,5";
  // Each hole breaks one rule. Two of them, a repeated point and three points on a line, enclose
  // no area. In the last case holes are numbered from 1 in the order given: the first spans 2 to
  // 2.5 and so lies inside the second, from 1 to 3.
  const Refusal refusals[] = {
      {"hole across the outline", {patch, "--hole=3,1 5,1 5,2 3,2"}, 1, "the hole meets the outline or another hole"},
      {"hole across a fold", {patch, fold, "--hole=0.5,1 1.5,1 1.5,2 0.5,2"}, 1, "the hole crosses a fold of patch 0"},
      {"hole beside the patch", {patch, "--hole=5,5 6,5 6,6"}, 1, "the hole lies outside patch 0"},
      {"hole round a fold",
       {patch, "--fold=90 0.3 closed 2,2 3,2 3,3 2,3", "--hole=1.5,1.5 3.5,1.5 3.5,3.5 1.5,3.5"},
       1,
       "the hole holds a fold of patch 0"},
      {"hole crossing itself", {patch, "--hole=2,1 3,1 2,2 3,2"}, 1, "the hole's outline crosses itself"},
      {"hole without a patch", {"--hole=1,1 2,1 2,2"}, 1, "no patch selected"},
      {"hole of one point", {patch, "--hole=1,1 1,1 1,1"}, 1, "Error! the hole is actually a cut"},
      {"hole on a line", {patch, "--hole=1,1 2,1 3,1"}, 1, "Error! the hole is actually a cut"},
      {"hole around a hole",
       {patch, "--hole=2,2 2.5,2 2.5,2.5 2,2.5", "--hole=1,1 3,1 3,3 1,3"},
       1,
       "hole 1 lies inside hole 2"},
  };
  for (const Refusal& c : refusals) expectRefusal(c);
}

// A hole smaller than the mesh resolution keeps every corner: the patch loses exactly its area,
// and so does the patch read back from the saved project.
TEST(Cli, ASmallHoleKeepsItsCorners) {
  ScratchDir dir;
  // The hole is a right triangle with legs of 0.1, below the default resolution of 0.2, and area
  // 0.005. That leaves 20 - 0.005 = 19.995; losing any of its corners would leave no triangle and
  // an area of 20.
  const CliRun run =
      runCli(dir.path(), {"-q", "--patch=0,0 4,0 4,5 0,5", "--hole=1,1 1.1,1 1.1,1.1", "--summary", "Save Shapes=p.xml"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("patch 0: 2 loops (1 holes), 0 folds, 0 arcs; 4 x 5, area 19.995,"), std::string::npos)
      << run.out;
  const CliRun reloaded = runCli(dir.path(), {"-q", "p.xml", "--summary"});
  ASSERT_EQ(reloaded.status, 0) << reloaded.err;
  EXPECT_NE(reloaded.out.find("area 19.995,"), std::string::npos) << reloaded.out;
}

// Seams and sews given by position snap to the border vertices they name: the same bag as by index.
TEST(Cli, SeamsAndSewsByPositionEqualThoseByIndex) {
  ScratchDir dir;
  // A panel of 8 x 3 with folds at x = 2, 4 and 6, shared by all variants so that only the sewing
  // differs.
  const std::vector<std::string> panel = {"--set=mesh reso=0.5", "--patch=0,0 8,0 8,3 0,3", "--fold=90 0.1 2,0 2,3",
                                          "--fold=90 0.1 4,0 4,3", "--fold=90 0.1 6,0 6,3"};
  // Builds the panel, applies the given sewing steps and returns the exported text. Whole files
  // are compared, so even a different vertex order would count as a difference.
  auto build = [&](const std::vector<std::string>& sewing, const std::string& obj) {
    std::vector<std::string> args = panel;
    args.insert(args.end(), sewing.begin(), sewing.end());
    args.push_back("Export2Obj=" + obj);
    const CliRun run = runCli(dir.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    return readFile(dir / obj);
  };
  // The second arc is given slightly off, (8.1, 0) and (8, 2.9), and must snap to the corners (8,
  // 0) and (8, 3). By index, corners count in the order drawn: 0 is (0, 0), 1 is (8, 0), 2 is (8,
  // 3) and 3 is (0, 3). The arc from 0 to 3 runs backward, straight up the left side instead of
  // round the other three.
  EXPECT_EQ(build({"--seam=@0,0:0,3:0 @8.1,0:8,2.9:1", "doSewOptimize", "doDeform"}, "by_position.obj"),
            build({"--seam=0,3,0 1,2,1", "doSewOptimize", "doDeform"}, "by_index.obj"));
  EXPECT_EQ(build({"--sew=@0,0 @8,0"}, "sew_by_position.obj"), build({"--sew=0 1"}, "sew_by_index.obj"));

  const std::string square = "--patch=0,0 4,0 4,4 0,4";
  // The point (2, 2) is the middle of the square, 2 away from each side and so beyond the snapping
  // distance. An arc without its last field is refused as it is parsed, with status 2, whereas a
  // position without a patch fails only when the step runs.
  const Refusal refusals[] = {
      {"position far from the border",
       {square, "--sew=@0,0 @2,2"},
       1,
       "no border vertex of patch 0 within 0.2 of (2, 2)"},
      {"arc without its direction", {square, "--seam=@0,0:0,4 @4,0:4,4:1"}, 2, "is not an arc START,END,FORWARD"},
      {"position without a patch", {"--sew=@0,0 @1,0"}, 1, "no patch selected"},
  };
  for (const Refusal& c : refusals) expectRefusal(c);
}

// The seam lengths --summary prints are the lengths of the border arcs in the exported sheet.
TEST(Cli, SummarySeamLengthsMatchTheExport) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"-q", "--set=mesh reso=0.5", "--patch=0,0 8,0 8,3 0,3",
                                         "--seam=@0,0:0,3:0 @8,0:8,3:1", "--summary", "Export2Obj=flat.obj"});
  ASSERT_EQ(run.status, 0) << run.err;
  const size_t at = run.out.find("seam 0: arc ");
  ASSERT_NE(at, std::string::npos) << run.out;
  std::vector<double> lengths;
  // The search ends at the line break after the seam, so lengths printed on later lines are not
  // picked up. The 7 below is the length of "length ", and stod stops where the number ends.
  for (size_t k = run.out.find("length ", at); k != std::string::npos && k < run.out.find('\n', at);
       k = run.out.find("length ", k + 1))
    lengths.push_back(std::stod(run.out.substr(k + 7)));
  ASSERT_EQ(lengths.size(), 2u) << run.out;
  std::vector<Vec3> points;
  std::vector<Vec2> uvs;
  readObjPoints(dir / "flat.obj", points, uvs);
  double left = 0, right = 0;
  // Adds up the border edges that lie on x = 0 and on x = 8 in the flat layout. Both ends must be
  // on the side, otherwise the first edge of the bottom or top would be added at each corner.
  for (const auto& [a, b] : borderEdges(readObjFaces(dir / "flat.obj"))) {
    const double length = (uvs[a] - uvs[b]).norm();
    if (std::abs(uvs[a].x()) < 1e-6 && std::abs(uvs[b].x()) < 1e-6) left += length;
    if (std::abs(uvs[a].x() - 8) < 1e-6 && std::abs(uvs[b].x() - 8) < 1e-6) right += length;
  }
  EXPECT_NEAR(lengths[0], left, 1e-6);
  EXPECT_NEAR(lengths[1], right, 1e-6);
  // Ties the lengths to the panel's known height of 3, so the summary and the export cannot merely
  // agree on a wrong value.
  EXPECT_NEAR(left, 3, 1e-6);
}

// The bundled bag script builds a tube end to end: one panel, three folds, a seam, the sew
// optimisation, the fold and the export. The sewn edge points meet, and the tube is narrower than
// the flat panel in every direction across its axis.
TEST(Cli, BagScriptBuildsASewnTube) {
  ScratchDir dir;
  const std::string script = (testing::sourceDir() / "examples" / "bag" / "bag.cvs").string();
  // The script's relative output path counts from the working folder, so bag.obj is read from the
  // scratch folder below.
  const CliRun run = runCli(dir.path(), {"--script", script});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("border sewing complete..."), std::string::npos);
  EXPECT_NE(run.out.find("patch 0: 1 loops (0 holes), 3 folds, 7 arcs"), std::string::npos) << run.out;
  std::vector<Vec3> points;
  std::vector<Vec2> uvs;
  readObjPoints(dir / "bag.obj", points, uvs);
  ASSERT_EQ(points.size(), uvs.size());
  ASSERT_GT(points.size(), 50u);
  // Pairs the points at u = 0 with those at u = 8 of equal height v, and keeps heights that are
  // multiples of 0.5: doubling such a v gives a whole number. From 0 to 3 that makes seven pairs,
  // and the count after the loops keeps the test from passing when no pair is found.
  int sewn = 0;
  for (size_t a = 0; a < uvs.size(); ++a)
    for (size_t b = 0; b < uvs.size(); ++b)
      if (std::abs(uvs[a].x()) < 1e-6 && std::abs(uvs[b].x() - 8) < 1e-6 && std::abs(uvs[a].y() - uvs[b].y()) < 1e-6 &&
          std::abs(uvs[a].y() * 2 - std::round(uvs[a].y() * 2)) < 1e-6) {
        EXPECT_LT((points[a] - points[b]).norm(), 1e-6) << "edge point at v = " << uvs[a].y();
        ++sewn;
      }
  EXPECT_EQ(sewn, 7);
  Vec3 low = points[0], high = points[0];
  for (const Vec3& p : points) low = low.cwiseMin(p), high = high.cwiseMax(p);
  EXPECT_NEAR(high.y() - low.y(), 3, 0.1);  // the folds run along v, the tube's axis
  // A closed loop made from the panel's width of 8 spans at most 4 in any direction, reached when
  // it is pressed flat. Staying below 4 in both x and z therefore fits a tube that has closed and
  // opened.
  EXPECT_LT(high.x() - low.x(), 4);
  EXPECT_LT(high.z() - low.z(), 4);
}

// A straight sharp fold across a 4 x 3 patch, dragged by the angle slider through 30 and 60 degrees
// and let go at 45: the same sheet as setting 45 at once, two planes 45 degrees apart.
TEST(Cli, FoldAngleDragEndsAtItsReleaseAngle) {
  ScratchDir dir;
  // The fold has width 0 and runs past both edges of the patch, from y = -0.5 to 3.5, so it
  // divides the sheet completely. The rectangle around x = 2 selects it for the angle step.
  const std::vector<std::string> fold = {"--patch=0,0 4,0 4,3 0,3", "--fold=90 0 2,-0.5 2,3.5",
                                         "--select-folds=1.5,-1 2.5,4"};
  // This lambda returns nothing, so ASSERT is allowed in it, but a failure leaves only the lambda
  // and not the test.
  auto run = [&](const std::string& drag, const std::string& obj) {
    std::vector<std::string> args = fold;
    args.insert(args.end(), {drag, "Export2Obj=" + obj});
    const CliRun result = runCli(dir.path(), args);
    ASSERT_EQ(result.status, 0) << result.err;
  };
  run("--fold-angle=30,60,45", "drag.obj");
  run("--fold-angle=45", "set.obj");
  std::vector<Vec3> dragged, set;
  std::vector<Vec2> uvs, setUvs;
  readObjPoints(dir / "drag.obj", dragged, uvs);
  readObjPoints(dir / "set.obj", set, setUvs);
  ASSERT_EQ(dragged.size(), set.size());
  ASSERT_EQ(uvs.size(), dragged.size());
  // The tolerance is far tighter than for a saved project: passing through 30 and 60 degrees must
  // leave no trace in the final shape.
  for (size_t i = 0; i < set.size(); ++i) EXPECT_LT((dragged[i] - set[i]).norm(), 1e-9) << "vertex " << i;

  // Each side's normal from three of its corners of the outline.
  auto pointAt = [&](double u, double v) {
    for (size_t i = 0; i < uvs.size(); ++i)
      if ((uvs[i] - Vec2(u, v)).norm() < 1e-6) return dragged[i];
    ADD_FAILURE() << "no vertex at " << u << ", " << v;
    return Vec3(Vec3::Zero());
  };
  const Vec3 left = (pointAt(0, 3) - pointAt(0, 0)).cross(pointAt(2, 0) - pointAt(0, 0)).normalized();
  const Vec3 right = (pointAt(4, 3) - pointAt(4, 0)).cross(pointAt(2, 0) - pointAt(4, 0)).normalized();
  // The two cross products point in opposite directions when the sheet is flat, so the absolute
  // value removes the sign and a flat sheet gives 0 degrees. The clamp keeps a product that
  // rounding pushed just above 1 from making acos return NaN.
  const double degrees = std::acos(std::clamp(std::abs(left.dot(right)), 0.0, 1.0)) * 180 / M_PI;
  EXPECT_NEAR(degrees, 45, 0.5);
}

// The switches and small commands of the menus run from the command line as well: they change
// nothing on disk, and ExportPTS says that it writes nothing.
TEST(Cli, SwitchesNormalsAndPointExportRunAndWriteNothing) {
  ScratchDir dir;
  const CliRun help = runCli(dir.path(), {"--help"});
  for (const char* name : {"paramBrush", "pickParam", "SewModeSwitch", "updatenormal", "ExportPTS=FILE",
                           "scaleAllFoldAng", "setAllFoldWidth", "setAllFoldHintParam", "setSelectFoldHintParam"})
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
  // The switches and the first updatenormal run before any project is loaded, so they must also
  // succeed on an empty design. The second updatenormal has meshes to work on.
  const CliRun run = runCli(dir.path(), {"paramBrush", "pickParam", "SewModeSwitch", "updatenormal", kExample,
                                         "updatenormal", "ExportPTS=points.pwn"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(dir / "points.pwn"));
  EXPECT_NE(run.out.find("ExportPTS: nothing written to " + (dir / "points.pwn").string()), std::string::npos);
  EXPECT_EQ(runCli(dir.path(), {"ExportPTS"}).status, 2);  // needs its file, as its dialog asks for one
}

// A point set sampled from a cylinder of radius 2 along y: ImportPts analyses it, --curvature writes
// one row per point, read back here with nothing but the standard library.
TEST(Cli, CurvatureWritesOneRowPerImportedPoint) {
  ScratchDir dir;
  std::ostringstream points;
  points.precision(17);
  int count = 0;
  for (int j = 0; j < 31; ++j)
    for (int i = 0; i < 120; ++i, ++count) {
      const double t = 2 * M_PI * i / 120, y = (j - 15) * 2 * M_PI / 120 * 2;
      points << 2 * std::cos(t) + 1 << ' ' << y + 5 << ' ' << 2 * std::sin(t) << '\n';
    }
  points << "not a point\n";
  writeFile(dir / "scan.txt", points.str());
  const CliRun run = runCli(dir.path(), {"ImportPts=scan.txt", "--curvature", "out/k.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("skipped 1 line"), std::string::npos) << run.err;
  std::istringstream csv(readFile(dir / "out" / "k.csv"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "x,y,z,k1,k2,d1x,d1y,d1z,d2x,d2y,d2z,nx,ny,nz");
  int rows = 0, middle = 0;
  while (std::getline(csv, line)) {
    ++rows;
    std::vector<double> v;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) v.push_back(std::stod(field));
    ASSERT_EQ(v.size(), 14u) << line;
    EXPECT_GE(std::abs(v[3]), std::abs(v[4])) << line;
    EXPECT_NEAR(std::hypot(v[11], v[12], v[13]), 1, 1e-12) << line;
    if (std::abs(v[1] - 5) > 1) continue;  // away from the open ends
    ++middle;
    // The same sign at every point: the normals point out of the tube, which bends away from them.
    EXPECT_NEAR(v[3], -0.5, 0.01) << line;
    EXPECT_NEAR(std::abs(v[9]), 1, 1e-3) << line;                           // least curvature along the axis
    EXPECT_NEAR((v[11] * (v[0] - 1) + v[13] * v[2]) / 2, 1, 1e-3) << line;  // the outward normal
  }
  EXPECT_EQ(rows, count);
  EXPECT_GT(middle, 1000);
}

TEST(Cli, CurvatureWithoutAPointCloudFails) {
  ScratchDir dir;
  const CliRun run = runCli(dir.path(), {"--curvature=k.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no point cloud loaded"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "k.csv"));
  // Here the import itself fails, so the error names the file and --curvature is not reached.
  const CliRun missing = runCli(dir.path(), {"ImportPts=missing.txt", "--curvature=k.csv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Failed to open file: "), std::string::npos) << missing.err;
  // Without its file name the option is a usage error and gets status 2, unlike the two failing
  // steps above.
  EXPECT_EQ(runCli(dir.path(), {"--curvature"}).status, 2);
}

}  // namespace
}  // namespace corvane
