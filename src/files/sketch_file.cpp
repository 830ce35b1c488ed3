/*
 * Converts one patch's sketch between its text form and the scene's lists. Reading pulls tokens
 * through a NumberReader, which keeps the words of a failed read for the message, and gathers
 * loops, strokes and arcs in local lists. The geometry steps follow in a fixed order: the loops
 * are thinned first, because the hole check, the test for closed strokes and the clipping all use
 * the thinned loops. The scene receives the result in the last step, so a failed read adds nothing
 * to it. Writing emits the same sequence of counts and numbers that reading expects.
 */
#include "files/sketch_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>

#include "model/design_snapshot.h"
#include "model/scene.h"
#include "numerics/console.h"
#include "numerics/hole_loops.h"
#include "numerics/outline_spacing.h"
#include "numerics/polyline_ops.h"
#include "numerics/region_clip.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

// Reads whitespace-separated numbers, remembering what went wrong for the message.
class NumberReader {
 public:
  explicit NumberReader(std::istream& in) : in_(in) {}

  // The whole token has to be a non-negative decimal integer: "12.5" stops the conversion at the
  // dot and "-1" is below zero, so both are refused.
  bool count(long long& value, const char* what) {
    std::string token;
    if (!next(token, what)) return false;
    char* end = nullptr;
    value = std::strtoll(token.c_str(), &end, 10);
    if (end != token.c_str() + token.size() || value < 0)
      return fail(std::string("bad ") + what + " \"" + token + "\"");
    return true;
  }

  // Fold angles and widths come through here too, so they must pass the same isUsableCoordinate
  // test as the coordinates.
  bool number(double& value, const char* what) {
    std::string token;
    if (!next(token, what)) return false;
    // Independent of the locale: a sketch file reads the same in every country.
    const char* end = token.c_str() + token.size();
    if (parseNumberText(token.c_str(), end, value) != end)
      return fail(std::string("bad ") + what + " \"" + token + "\"");
    if (!isUsableCoordinate(value))
      return fail(std::string("bad ") + what + " \"" + token + "\": " + unusableCoordinateWords());
    return true;
  }

  bool point(Vec2& p) { return number(p.x(), "x coordinate") && number(p.y(), "y coordinate"); }

  bool points(long long n, Polyline& out) {
    // Grows with what is read, never by the count alone: a huge count fails at the end of file.
    for (long long i = 0; i < n; ++i) {
      Vec2 p;
      if (!point(p)) return false;
      out.push_back(p);
    }
    return true;
  }

  // Meaningful only after a read returned false; readSketch stops at the first such read, so the
  // text names the first problem in the file.
  const std::string& error() const { return error_; }

 private:
  bool next(std::string& token, const char* what) {
    if (in_ >> token) return true;
    return fail(std::string("missing ") + what);
  }
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  std::istream& in_;
  std::string error_;
};

// Ends closer than this fraction of the design's size are one point: far below anything a design
// shows, far above the rounding of a coordinate, at every scale.
constexpr double kSamePointFraction = 1e-9;

// A closed stroke is written with its first point repeated as its last. The design's size is its
// outline's extent (the stroke's own without an outline), so a scaled design reads the same.
bool repeatsItsFirstPoint(const Polyline& points, const std::vector<Polyline>& loops) {
  if (points.size() < 2) return false;
  const double extent = polylineExtent(loops.empty() || loops[0].size() < 2 ? points : loops[0]);
  // For an outline of extent 200 the ends may lie up to 2e-7 apart. The comparison includes
  // equality, so a stroke whose ends coincide exactly counts as closed even when the extent is
  // zero.
  return (points.back() - points.front()).norm() <= kSamePointFraction * extent;
}

}  // namespace

SketchReadStatus readSketch(Scene& scene, const std::string& path) {
  std::ifstream in;
  switch (openTextFile(path, in, std::ios::in)) {
    case TextFileOpen::Missing:
      return SketchReadStatus::CannotOpen;
    case TextFileOpen::NotRegular:
      return SketchReadStatus::Malformed;
    case TextFileOpen::Opened:
      break;
  }
  // The stream's locale decides which characters separate tokens, so it is fixed before the first
  // read.
  in.imbue(std::locale::classic());
  NumberReader reader(in);

  auto malformed = [&path](const std::string& why) {
    console().errf("Bad sketch file %s: %s\n", path.c_str(), why.c_str());
    return SketchReadStatus::Malformed;
  };

  long long loopCount = 0, foldCount = 0, arcCount = 0;
  if (!reader.count(loopCount, "loop count") || !reader.count(foldCount, "fold count") ||
      !reader.count(arcCount, "arc count"))
    return malformed(reader.error());

  std::vector<Polyline> loops;
  // A loop's position carries meaning: the first is the outline and the later ones are holes. An
  // empty loop is therefore stored as well, unlike an empty arc below.
  for (long long i = 0; i < loopCount; ++i) {
    long long n = 0;
    Polyline loop;
    if (!reader.count(n, "point count") || !reader.points(n, loop)) return malformed(reader.error());
    loops.push_back(std::move(loop));
  }
  std::vector<FoldStroke> read;  // grows with what is read, as the points do
  for (long long i = 0; i < foldCount; ++i) {
    long long n = 0;
    double degrees = 0;
    FoldStroke stroke;
    if (!reader.count(n, "point count") || !reader.number(degrees, "fold angle") ||
        !reader.number(stroke.width, "fold width") || !reader.points(n, stroke.points))
      return malformed(reader.error());
    // Converted once here, and writeSketch converts back: 90 in the file is about 1.5708 in
    // memory.
    stroke.angle = degrees * std::numbers::pi / 180.0;
    read.push_back(std::move(stroke));
  }

  std::vector<Polyline> arcs;
  for (long long i = 0; i < arcCount; ++i) {
    long long n = 0;
    Polyline arc;
    if (!reader.count(n, "point count") || !reader.points(n, arc)) return malformed(reader.error());
    if (n != 0) arcs.push_back(std::move(arc));
  }

  // Outlines much denser than the mesh resolution mesh slowly and show nothing more.
  for (Polyline& loop : loops) thinOutlineLoop(scene.reso, loop, arcs);
  // Starts at 1 because loop 0 is the outline the holes belong to. The loops are checked as
  // thinned, since that is the form the scene will hold.
  for (size_t hole = 1; hole < loops.size(); ++hole)
    if (const std::string problem = holeLoopProblem(loops, hole); !problem.empty()) return malformed(problem);

  std::vector<FoldStroke> strokes;
  // Resamples a stroke and moves it into the result. On refusal it has already printed the reason,
  // so the callers just return Malformed. The index is the stroke's place in the file, which
  // differs from its place in the result once a stroke was dropped or split.
  const auto keep = [&](FoldStroke&& stroke, long long i) {
    if (resampleFoldStroke(stroke, scene.reso)) {
      strokes.push_back(std::move(stroke));
      return true;
    }
    malformed("fold stroke " + std::to_string(i) + " would need more than 1e7 points at this mesh reso");
    return false;
  };
  for (long long i = 0; i < static_cast<long long>(read.size()); ++i) {
    FoldStroke& stroke = read[i];
    // The file has no flag for closed strokes; the repeated point is the only sign. Four points
    // with the last equal to the first become a closed stroke of three. Two coinciding points
    // shrink to one, which is why the length check comes after this step.
    if (repeatsItsFirstPoint(stroke.points, loops)) {
      stroke.closed = true;
      stroke.points.pop_back();
    }
    if (stroke.points.size() < 2) {
      console().errf("Fold stroke %lld of %s has fewer than two points: dropped\n", i, path.c_str());
      continue;
    }
    // A fold reaching out of the patch would take the outside into the patch's mesh.
    if (!loops.empty()) {
      std::vector<ClippedPiece> pieces = strokePartsInRegion(stroke.points, stroke.closed, loops, scene.reso);
      // Exactly one piece with neither end cut means the stroke lies inside the patch, and nothing
      // is printed. Otherwise one message tells whether the stroke was dropped or cut.
      if (stroke.closed && pieces.empty())
        console().errf("Fold stroke %lld of %s is a loop that leaves its patch: dropped\n", i, path.c_str());
      else if (pieces.size() != 1 || pieces[0].startCut || pieces[0].endCut)
        console().errf("Fold stroke %lld of %s leaves its patch: %s\n", i, path.c_str(),
                       pieces.empty() ? "dropped" : "cut at the outline");
      for (ClippedPiece& piece : pieces) {
        // Copied, not moved, because each further piece needs the same angle, width and closed
        // flag.
        FoldStroke part = stroke;
        part.points = std::move(piece.points);
        if (!keep(std::move(part), i)) return SketchReadStatus::Malformed;
      }
      // Also reached with no pieces at all: a dropped stroke is reported but does not fail the
      // file.
      continue;
    }
    if (!keep(std::move(stroke), i)) return SketchReadStatus::Malformed;
  }

  // The three lists grow together, one entry per patch even when it is empty, so the same index
  // finds a patch's outline, folds and arcs.
  scene.outlines.push_back(std::move(loops));
  scene.folds.push_back(std::move(strokes));
  scene.sewingArcs.push_back(std::move(arcs));
  return SketchReadStatus::Ok;
}

bool readSketchFile(Scene& scene, const std::string& path) { return readSketch(scene, path) == SketchReadStatus::Ok; }

void writeSketch(NumberText& out, const PatchRecord& patch) {
  const auto& loops = patch.outline;
  const auto& strokes = patch.folds;
  const auto& arcs = patch.sewingArcs;
  out << loops.size() << ' ' << strokes.size() << ' ' << arcs.size() << '\n';
  for (const Polyline& loop : loops) {
    out << loop.size() << '\n';
    for (const Vec2& p : loop) out << p.x() << ' ' << p.y() << '\n';
  }
  for (const FoldStroke& stroke : strokes) {
    // A closed stroke of three points is written with count 4 and its first point again at the
    // end, the form readSketch recognises. The check for an empty stroke keeps front() from being
    // called without points.
    const bool repeatFirst = stroke.closed && !stroke.points.empty();
    out << stroke.points.size() + (repeatFirst ? 1 : 0) << ' ' << stroke.angle * 180.0 / std::numbers::pi << ' '
        << stroke.width << '\n';
    for (const Vec2& p : stroke.points) out << p.x() << ' ' << p.y() << '\n';
    if (repeatFirst) out << stroke.points.front().x() << ' ' << stroke.points.front().y() << '\n';
  }
  for (const Polyline& arc : arcs) {
    // An arc without points is written as a bare 0, which readSketch skips, so it is not there
    // after reading back.
    out << arc.size() << ' ';
    for (const Vec2& p : arc) out << p.x() << ' ' << p.y() << ' ';
    out << '\n';
  }
}

bool writeSketchFile(const PatchRecord& patch, const std::string& path) {
  NumberText text(NumberDigits::Exact);
  writeSketch(text, patch);
  return saveNumberText(text, path);
}

}  // namespace corvane
