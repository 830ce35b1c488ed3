/*
 * Checks the text form of one patch's sketch: what the writer puts out, what the reader accepts,
 * adjusts, drops or refuses, and that the two agree. Tests of the reader pass a string through
 * readSketchText, which saves it in a scratch folder and reads it into a fresh scene, then look at
 * the scene's outlines, folds and sewing arcs, all indexed by patch. Tests of the writer build a
 * scene by hand and go through firstPatch, because the writers take a captured PatchRecord and not
 * a scene. Console output counts as a result, so a ConsoleCapture must be alive before the call
 * whose messages a test compares.
 */
#include "files/sketch_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <numbers>

#include "model/design_snapshot.h"
#include "model/scene.h"
#include "support/test_support.h"

namespace corvane {
namespace {

using testing::ConsoleCapture;
using testing::ScratchDir;
using testing::writeFile;

// Patch 0 of `scene` as the writers take it.
PatchRecord firstPatch(const Scene& scene) { return captureDesign(scene, SheetParams{}).patches.at(0); }

// The file is p.skt in the caller's own `dir`, so callers can build the path that messages quote.
// The outcome goes to `ok` because the scene is returned after a failure too, which lets tests
// check that no patch was added.
Scene readSketchText(const std::string& text, double reso, bool& ok, ConsoleCapture& capture, ScratchDir& dir) {
  Scene scene;
  // Must be set before the read: folds are resampled and dense outlines thinned to this resolution
  // while the file is being read.
  scene.reso = reso;
  writeFile(dir / "p.skt", text);
  ok = readSketchFile(scene, (dir / "p.skt").string());
  (void)capture;
  return scene;
}

// Fixes the order of the format: a line with the numbers of loops, folds and arcs, then each loop
// as a point count and its points, each fold as point count, angle in degrees and width followed
// by its points, and each arc as a count and its coordinates on a single line.
TEST(SketchFile, WritesTheDocumentedLayout) {
  Scene scene;
  scene.outlines.push_back({{Vec2(0, 0), Vec2(1, 0), Vec2(0.5, 0.2)}});
  FoldStroke open;
  open.angle = std::numbers::pi / 2;
  open.width = 0.5;
  open.points = {Vec2(0, 0.1), Vec2(1, 0.1)};
  FoldStroke closed;
  closed.closed = true;
  closed.angle = -std::numbers::pi;
  closed.width = 0;
  // Three points in memory become four in the text: the writer repeats (0.2, 0.2) at the end,
  // which is how the format marks a closed stroke. The angle of -pi comes out as -180.
  closed.points = {Vec2(0.2, 0.2), Vec2(0.3, 0.2), Vec2(0.25, 0.3)};
  scene.folds.push_back({open, closed});
  // The empty arc still gets its own line with a count of 0, so the 2 in the header stays true.
  // The reader drops such an arc.
  scene.sewingArcs.push_back({Polyline{Vec2(0.1, 0), Vec2(0.9, 0)}, Polyline{}});
  NumberText out;
  writeSketch(out, firstPatch(scene));
  // Compared byte for byte, including the blank that ends each arc line.
  EXPECT_EQ(out.str(),
            "1 2 2\n"
            "3\n0 0\n1 0\n0.5 0.2\n"
            "2 90 0.5\n0 0.1\n1 0.1\n"
            "4 -180 0\n0.2 0.2\n0.3 0.2\n0.25 0.3\n0.2 0.2\n"
            "2 0.1 0 0.9 0 \n"
            "0 \n");
}

TEST(SketchFile, ReadsLoopsFoldsAndArcs) {
  ConsoleCapture capture;
  ScratchDir dir;
  bool ok = false;
  // Line structure does not matter to the reader.
  const Scene scene = readSketchText(
      "2 2 2\n4 0 0 4 0 4 4 0 4\n5\n1 1\n2 1\n2 2\n1 2\n1 1\n"
      "2 45 0.3\n0 0.5\n1 0.5\n"
      "4 90 0\n3 3\n3.5 3\n3.2 3.5\n3 3\n"
      "0 \n2 0 0 1 1 \n",
      10.0, ok, capture, dir);
  ASSERT_TRUE(ok) << capture.all();
  ASSERT_EQ(scene.patchCount(), 1);
  ASSERT_EQ(scene.outlines[0].size(), 2u);
  EXPECT_EQ(scene.outlines[0][0].size(), 4u);
  EXPECT_EQ(scene.outlines[0][1].size(), 5u);  // hole loops stay closed
  ASSERT_EQ(scene.folds[0].size(), 2u);
  EXPECT_FALSE(scene.folds[0][0].closed);
  EXPECT_NEAR(scene.folds[0][0].angle, std::numbers::pi / 4, 1e-15);
  EXPECT_DOUBLE_EQ(scene.folds[0][0].width, 0.3);
  // Last point repeating the first: closed, repeated point removed.
  EXPECT_TRUE(scene.folds[0][1].closed);
  // The text gives four points and the last is taken off. The resolution of 10 is longer than any
  // fold segment here, so resampling adds nothing and the counts are those of the text.
  EXPECT_EQ(scene.folds[0][1].points.size(), 3u);
  // The zero-point arc is dropped.
  ASSERT_EQ(scene.sewingArcs[0].size(), 1u);
  EXPECT_EQ(scene.sewingArcs[0][0].size(), 2u);
  EXPECT_TRUE(capture.all().empty());
}

// A segment of length L is split into floor(L / reso) equal pieces, which adds one point fewer
// than there are pieces, and the stroke's own points stay.
TEST(SketchFile, ResamplesStrokesToTheSceneResolution) {
  struct Case {
    const char* name;
    bool closed;
    Polyline points;
    double reso;
    size_t expected;
  };
  // The expected count is the stroke's own points plus the added ones. "Two segments" has 3 points
  // and two segments of length 3, each gaining 2: 3 + 2 + 2 = 7. Length 1.9 gives one piece and so
  // no new point, and a resolution of 0 leaves the stroke as it is.
  const Case cases[] = {
      // 2.5 reso: floor(2.5) = 2 pieces, one interior point.
      {"two and a half", false, {Vec2(0, 0), Vec2(2.5, 0)}, 1.0, 3},
      {"short segment", false, {Vec2(0, 0), Vec2(1.9, 0)}, 1.0, 2},
      {"exactly four", false, {Vec2(0, 0), Vec2(4, 0)}, 1.0, 5},
      {"two segments", false, {Vec2(0, 0), Vec2(3, 0), Vec2(3, 3)}, 1.0, 7},
      // The closing segment (3,3)->(0,0) has length 4.24: 4 pieces, 3 interior points.
      {"closed", true, {Vec2(0, 0), Vec2(3, 0), Vec2(3, 3)}, 1.0, 10},
      {"no resolution", false, {Vec2(0, 0), Vec2(30, 0)}, 0.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FoldStroke stroke;
    stroke.closed = c.closed;
    stroke.points = c.points;
    resampleFoldStroke(stroke, c.reso);
    ASSERT_EQ(stroke.points.size(), c.expected);
    EXPECT_EQ(stroke.points.front(), c.points.front());
    // A closed stroke does not repeat its first point, so after resampling its last point is one
    // added on the closing segment, not the last point given.
    if (!c.closed) EXPECT_EQ(stroke.points.back(), c.points.back());
    // floor(L / reso) pieces of a segment are each shorter than twice the resolution.
    if (c.reso > 0)
      for (size_t i = 1; i < stroke.points.size(); ++i)
        EXPECT_LT((stroke.points[i] - stroke.points[i - 1]).norm(), 2 * c.reso);
  }
  // The pieces of a segment are equal: 2.5 is halved at 1.25, not cut at 1 with a longer rest.
  FoldStroke stroke;
  stroke.points = {Vec2(0, 0), Vec2(2.5, 0)};
  resampleFoldStroke(stroke, 1.0);
  EXPECT_NEAR(stroke.points[1].x(), 1.25, 1e-15);
}

TEST(SketchFile, MalformedFilesFailWithoutAddingAPatch) {
  struct Case {
    const char* name;
    const char* text;
  };
  // A patch without loops is legal, so the last two texts fail because they are cut short, not
  // because of the leading 0. The fold 1e9 long lies wholly inside its triangle, so cutting it at
  // the outline would not shorten it; at the resolution of 0.2 it would need 5e9 pieces.
  const Case cases[] = {
      {"empty", ""},
      {"missing counts", "1 0"},
      {"negative count", "-1 0 0"},
      {"non-numeric count", "a 0 0"},
      {"fractional count", "1.5 0 0"},
      {"too few points", "1 0 0\n4\n0 0\n1 0\n"},
      {"huge count", "1 0 0\n999999999999999\n0 0\n"},
      {"bad coordinate", "1 0 0\n1\n0 x\n"},
      // Points so far out that resampling would never end.
      {"outline point at 1e300", "1 0 0\n3\n0 0\n1e300 0\n0 1\n"},
      {"fold point at 1e300", "1 1 0\n3\n0 0\n1 0\n0 1\n2 45 0.5\n0 0\n0 1e300\n"},
      {"not a number", "1 0 0\n3\n0 0\nnan 0\n0 1\n"},
      {"beyond a double", "1 0 0\n3\n0 0\n1e999 0\n0 1\n"},
      {"fold 1e9 long", "1 1 0\n3\n0 0\n2e9 0\n0 2e9\n2 45 0.5\n1 1\n1 1e9\n"},
      {"fold header cut", "0 1 0\n2 45\n"},
      {"arc cut", "0 0 1\n2 0 0 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    ScratchDir dir;
    // Starts as true, so that the false below can only come from the read.
    bool ok = true;
    const Scene scene = readSketchText(c.text, 0.2, ok, capture, dir);
    EXPECT_FALSE(ok);
    // Holds also where a whole outline came before the bad part, as with the fold point at 1e300:
    // a patch is added complete or not at all.
    EXPECT_EQ(scene.patchCount(), 0);
    EXPECT_TRUE(scene.folds.empty());
    EXPECT_NE(capture.err().find("Bad sketch file " + (dir / "p.skt").string()), std::string::npos) << capture.all();
  }
}

// Stroke 0 has one point and stroke 1 the same point twice, which amounts to one. Dropping them is
// a warning and not a failure: the read succeeds and keeps stroke 2. Messages number strokes from
// 0 by their place in the file, not among those kept.
TEST(SketchFile, StrokeWithFewerThanTwoPointsIsDropped) {
  ConsoleCapture capture;
  ScratchDir dir;
  bool ok = false;
  const Scene scene = readSketchText("0 3 0\n1 10 0\n5 5\n2 20 0\n1 1\n1 1\n2 30 0\n0 0\n1 1\n", 1.0, ok, capture, dir);
  ASSERT_TRUE(ok);
  ASSERT_EQ(scene.folds[0].size(), 1u);
  EXPECT_NEAR(scene.folds[0][0].angle * 180 / std::numbers::pi, 30, 1e-12);
  EXPECT_NE(capture.err().find("Fold stroke 0 of"), std::string::npos);
  EXPECT_NE(capture.err().find("Fold stroke 1 of"), std::string::npos);
}

// A loop reaching out of its patch would grow the patch's mesh over the loop.
TEST(SketchFile, ClosedFoldsMustStayInTheirPatch) {
  const std::string square = "1 1 0\n4\n0 0\n4 0\n4 4\n0 4\n";
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside);
    ConsoleCapture capture;
    ScratchDir dir;
    bool ok = false;
    // The second loop reaches x = 6 while the patch ends at x = 4. Unlike an open fold it is not
    // cut at the outline but dropped whole, and the patch is still read.
    const std::string loop = inside ? "5 90 0.2\n1 1\n3 1\n3 3\n1 3\n1 1\n" : "5 90 0.2\n1 1\n6 1\n6 3\n1 3\n1 1\n";
    const Scene scene = readSketchText(square + loop, 0.5, ok, capture, dir);
    ASSERT_TRUE(ok) << capture.all();
    EXPECT_EQ(scene.folds[0].size(), inside ? 1u : 0u);
    EXPECT_EQ(capture.err().find("is a loop that leaves its patch: dropped") != std::string::npos, !inside)
        << capture.err();
  }
}

// An open fold reaching out of its patch keeps the parts inside, cut at the outline.
TEST(SketchFile, OpenFoldsAreCutToTheirPatch) {
  // Stroke 0 is over 1e9 long, a length that makes the read fail when it lies inside the patch.
  // Here only the 4 units within the square count, so cutting has to come before the stroke is
  // measured against the resolution.
  const std::string square = "1 3 0\n4\n0 0\n4 0\n4 4\n0 4\n";
  const std::string folds =
      "2 90 0.2\n-3 2\n1e9 2\n"         // across, far out on the right
      "4 45 0\n1 1\n1 -1\n3 -1\n3 1\n"  // out through the bottom and back
      "2 30 0\n5 5\n6 6\n";             // never inside
  ConsoleCapture capture;
  ScratchDir dir;
  bool ok = false;
  const Scene scene = readSketchText(square + folds, 0.5, ok, capture, dir);
  ASSERT_TRUE(ok) << capture.all();
  // One message for each stroke, in file order, even for stroke 1, which leaves two pieces.
  EXPECT_EQ(capture.err(), "Fold stroke 0 of " + (dir / "p.skt").string() +
                               " leaves its patch: cut at the outline\nFold stroke 1 of " + (dir / "p.skt").string() +
                               " leaves its patch: cut at the outline\nFold stroke 2 of " + (dir / "p.skt").string() +
                               " leaves its patch: dropped\n");
  // Stroke 0 leaves one piece, stroke 1 two and stroke 2 none. Pieces follow the order and
  // direction of their stroke and take over its angle.
  ASSERT_EQ(scene.folds[0].size(), 3u);
  const struct {
    Vec2 front, back;
    double degrees;
  } expected[] = {{Vec2(0, 2), Vec2(4, 2), 90}, {Vec2(1, 1), Vec2(1, 0), 45}, {Vec2(3, 0), Vec2(3, 1), 45}};
  for (size_t f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    const FoldStroke& stroke = scene.folds[0][f];
    EXPECT_LT((stroke.points.front() - expected[f].front).norm(), 1e-9);
    EXPECT_LT((stroke.points.back() - expected[f].back).norm(), 1e-9);
    EXPECT_NEAR(stroke.angle * 180 / std::numbers::pi, expected[f].degrees, 1e-12);
    // Cut pieces are resampled as well: the one of length 4 has steps of 0.5. The factor leaves
    // room for rounding.
    for (size_t i = 0; i + 1 < stroke.points.size(); ++i)
      EXPECT_LE((stroke.points[i + 1] - stroke.points[i]).norm(), 0.5 * 1.0001);
  }
}

TEST(SketchFile, UnopenableFilesFailQuietly) {
  ConsoleCapture capture;
  Scene scene;
  // A file that cannot be opened has a status of its own and prints nothing, while a malformed one
  // is reported on the console.
  EXPECT_EQ(readSketch(scene, "/nonexistent/folder/p.skt"), SketchReadStatus::CannotOpen);
  EXPECT_EQ(scene.patchCount(), 0);
  EXPECT_TRUE(capture.all().empty());
  // The writer does report its failure, so this call has to come after the check that the console
  // is still empty.
  EXPECT_FALSE(writeSketchFile(PatchRecord{}, "/nonexistent/folder/p.skt"));
  EXPECT_EQ(capture.err(), "Failed to save file to : /nonexistent/folder/p.skt (No such file or directory)\n");
}

// What a saved design reads back as does not depend on its scale: a closed stroke (written with
// its first point repeated) reads closed, an open one whose ends are close but apart reads open,
// and a fold shorter than any fixed tolerance is kept.
TEST(SketchFile, WhatRoundTripsDoesNotDependOnTheScale) {
  for (const double s : {1e-3, 1.0, 1e3}) {
    SCOPED_TRACE(s);
    Scene scene;
    // The resolution scales with the shape, so each stroke is split into the same number of pieces
    // at every scale.
    scene.reso = 0.2 * s;
    scene.outlines.push_back({{Vec2(0, 0), Vec2(4 * s, 0), Vec2(4 * s, 4 * s), Vec2(0, 4 * s)}});
    FoldStroke loop, nearlyClosed, shortFold;
    loop.closed = true;
    loop.points = {Vec2(1 * s, 1 * s), Vec2(2 * s, 1 * s), Vec2(2 * s, 2 * s), Vec2(1 * s, 2 * s)};
    // Ends 0.005 s apart.
    nearlyClosed.points = {Vec2(3 * s, 1 * s), Vec2(3.5 * s, 1 * s), Vec2(3.5 * s, 3 * s), Vec2(3 * s, 3 * s),
                           Vec2(3 * s, 1.005 * s)};
    // A fortieth of the resolution long, and 5e-6 in absolute terms at the smallest scale, yet it
    // must not be taken for a single point.
    shortFold.points = {Vec2(2.5 * s, 0.5 * s), Vec2(2.505 * s, 0.5 * s)};
    scene.folds.push_back({loop, nearlyClosed, shortFold});
    scene.sewingArcs.emplace_back();
    ScratchDir dir;
    ConsoleCapture capture;
    const std::string path = (dir / "p.skt").string();
    ASSERT_TRUE(writeSketchFile(firstPatch(scene), path));
    Scene read;
    read.reso = scene.reso;
    ASSERT_TRUE(readSketchFile(read, path)) << capture.all();
    EXPECT_EQ(capture.all(), "");
    ASSERT_EQ(read.folds[0].size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const FoldStroke& saved = scene.folds[0][k];
      const FoldStroke& back = read.folds[0][k];
      EXPECT_EQ(back.closed, saved.closed);
      // Only the ends are compared, since reading adds points between them. The comparison is
      // exact, so the text has to carry every digit of a double.
      EXPECT_EQ(back.points.front(), saved.points.front());
      if (!saved.closed) EXPECT_EQ(back.points.back(), saved.points.back());
    }
    EXPECT_EQ(read.outlines[0], scene.outlines[0]);
  }
}

// Every number the writer lets through reads back; one the reader would refuse is not written.
TEST(SketchFile, WriterRefusesWhatTheReaderRefuses) {
  struct Case {
    double value;
    bool written;
  };
  // The limit of 1e15 itself is allowed, with either sign; the very next double above it is
  // refused.
  const Case cases[] = {{1e15, true},
                        {-1e15, true},
                        {std::nextafter(1e15, 2e15), false},
                        {-2e15, false},
                        {1e300, false},
                        {std::numeric_limits<double>::infinity(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Scene scene;
    scene.reso = 0.2;
    scene.outlines.push_back({{Vec2(0, 0), Vec2(c.value, 0), Vec2(0, 1)}});
    scene.folds.emplace_back();
    scene.sewingArcs.emplace_back();
    ScratchDir dir;
    ConsoleCapture capture;
    const std::string path = (dir / "p.skt").string();
    EXPECT_EQ(writeSketchFile(firstPatch(scene), path), c.written);
    if (!c.written) {
      const std::string beyond = std::isfinite(c.value) ? "not finite or beyond ±1e15" : "not finite";
      // Finding the text at position 0 means the output starts with it; what follows the line
      // number is left open.
      EXPECT_EQ(capture.err().rfind(path + ": not written: 1 number is " + beyond + ", in line 4: ", 0), 0u)
          << capture.err();
      // A refused patch leaves no file behind, not even a partial one.
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    Scene read;
    read.reso = 0.2;
    ASSERT_TRUE(readSketchFile(read, path)) << capture.all();
    EXPECT_EQ(read.outlines[0][0][1].x(), c.value);
  }
}

// A hole without an area is a cut, and no hole may lie inside another: the file is refused and
// adds no patch.
TEST(SketchFile, HolesThatAreCutsOrInsideAnotherAreRefused) {
  // Loop 0 is the outline and the holes follow, so the hole numbers in the messages start at 1 and
  // are positions in the file.
  const std::string square = "4\n0 0\n4 0\n4 4\n0 4\n";
  const std::string big = "5\n0.5 0.5\n3.5 0.5\n3.5 3.5\n0.5 3.5\n0.5 0.5\n";
  const std::string small = "5\n1 1\n2 1\n2 2\n1 2\n1 1\n";
  const std::string other = "5\n2.5 2.5\n3 2.5\n3 3\n2.5 3\n2.5 2.5\n";
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // empty: read
  };
  // The two nested cases hold the same holes in opposite order: the inner hole is found whichever
  // comes first, and only the numbers in the message swap.
  const Case cases[] = {
      {"one point repeated", "2 0 0\n" + square + "4\n1 1\n1 1\n1 1\n1 1\n", "Error! the hole is actually a cut (hole 1)"},
      {"points on a line", "2 0 0\n" + square + "4\n1 1\n2 1\n3 1\n1 1\n", "Error! the hole is actually a cut (hole 1)"},
      {"small inside big", "3 0 0\n" + square + big + small, "hole 2 lies inside hole 1"},
      {"big around small", "3 0 0\n" + square + small + big, "hole 1 lies inside hole 2"},
      {"apart", "3 0 0\n" + square + small + other, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    ScratchDir dir;
    bool ok = false;
    const Scene scene = readSketchText(c.text, 0.2, ok, capture, dir);
    EXPECT_EQ(ok, c.message.empty());
    if (c.message.empty()) continue;
    EXPECT_EQ(scene.patchCount(), 0);
    EXPECT_EQ(capture.err(), "Bad sketch file " + (dir / "p.skt").string() + ": " + c.message + "\n");
  }
}

// An outline far denser than the mesh resolution is thinned as it is read, keeping its shape, its
// first point and the points sewing arcs pass through.
TEST(SketchFile, DenseOutlinesAreThinnedToTheMeshResolution) {
  // Neighbouring points are about 0.0003 apart, some 600 times closer than the resolution of 0.2.
  constexpr int kPoints = 100000;
  constexpr double kRadius = 5, kReso = 0.2;
  std::string text = "1 0 1\n" + std::to_string(kPoints) + "\n";
  Polyline circle;
  char line[80];
  for (int i = 0; i < kPoints; ++i) {
    const double t = 2 * std::numbers::pi * i / kPoints;
    circle.emplace_back(kRadius * std::cos(t), kRadius * std::sin(t));
    // Seventeen significant digits bring a double back unchanged, which the exact comparisons with
    // `circle` below depend on.
    std::snprintf(line, sizeof line, "%.17g %.17g\n", circle.back().x(), circle.back().y());
    text += line;
  }
  // An arc through three neighbouring points, far closer together than the resolution.
  const int arcStart = 5000;
  // The arc's point count; its coordinates follow on the same line.
  text += "3";
  for (int i = arcStart; i < arcStart + 3; ++i) {
    std::snprintf(line, sizeof line, " %.17g %.17g", circle[i].x(), circle[i].y());
    text += line;
  }
  text += "\n";
  ConsoleCapture capture;
  ScratchDir dir;
  bool ok = false;
  const Scene scene = readSketchText(text, kReso, ok, capture, dir);
  ASSERT_TRUE(ok) << capture.all();
  const Polyline& loop = scene.outlines[0][0];
  // The circumference is about 31.4, so at most 628 + 4 points may remain, an average spacing of
  // roughly a quarter of the resolution, and at least 157, one for each full resolution length.
  EXPECT_LE(loop.size(), static_cast<size_t>(2 * std::numbers::pi * kRadius / (kReso / 4)) + 4);
  EXPECT_GE(loop.size(), static_cast<size_t>(2 * std::numbers::pi * kRadius / kReso));
  EXPECT_EQ(loop.front(), circle.front());
  for (int i = arcStart; i < arcStart + 3; ++i)
    EXPECT_NE(std::find(loop.begin(), loop.end(), circle[i]), loop.end()) << i;
  // Every point kept is a point of the file, and no two neighbours lie farther apart than the
  // resolution.
  for (size_t k = 0; k < loop.size(); ++k) {
    EXPECT_NEAR(loop[k].norm(), kRadius, 1e-12);
    // The index wraps round, so the gap from the last point back to the first is checked too.
    EXPECT_LT((loop[(k + 1) % loop.size()] - loop[k]).norm(), kReso);
  }
}

}  // namespace
}  // namespace corvane
