/*
 * Turns the edges of a crease pattern into patches, each with an outline, holes and folds.
 * Vertices are first grouped into connected pieces; the border edges are walked into loops, the
 * loops are nested within their piece, and the nesting decides which are outlines and which are
 * holes. Each crease is then given to the patch that contains it, and the creases of a patch are
 * chained into folds. The steps build on one another and must run in this order; the first that
 * fails describes the reason in the problem text and ends the work with the caller's patches
 * untouched.
 */
#include "foldformat/crease_pattern.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <numbers>
#include <numeric>
#include <set>

#include "foldformat/fold_document.h"
#include "numerics/hole_loops.h"
#include "numerics/polyline_ops.h"
#include "numerics/segment_geometry.h"

namespace corvane {

namespace {

// Edges with other letters still join pieces, but they give no folds.
bool isCrease(char letter) { return letter == 'M' || letter == 'V'; }

// The pieces of the pattern: vertices joined by any edge or face.
class Pieces {
 public:
  // A union-find forest: each vertex starts as its own root, and every edge or face merges the
  // trees of its vertices. All joins happen here, so the root that names a piece stays the same
  // afterwards.
  explicit Pieces(const FoldDocument& pattern) : parent_(pattern.vertices.size()) {
    std::iota(parent_.begin(), parent_.end(), 0);
    for (const auto& edge : pattern.edges) join(edge[0], edge[1]);
    for (const auto& face : pattern.faces)
      for (size_t k = 1; k < face.size(); ++k) join(face[0], face[k]);
  }
  // Returns the root vertex of v's piece. Each step points v at its grandparent, which shortens
  // later lookups; this writes to the forest, so callers need a non-const Pieces.
  int of(int v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }

 private:
  void join(int a, int b) { parent_[of(a)] = of(b); }
  std::vector<int> parent_;
};

// One closed border loop. Its first point is not repeated at the end, so functions that take it
// are told that it is closed. An even depth makes it the outline of a patch, an odd depth a hole.
struct BorderLoop {
  std::vector<int> vertices;
  Polyline points;
  Vec2 low = Vec2::Zero(), high = Vec2::Zero();  // its bounding box
  int piece = -1;
  int depth = 0;   // loops of its piece around it
  int lowest = 0;  // lowest vertex index
};

// Whether q lies in the bounding box of `loop`: a cheap test before insideLoop and insideRegion.
bool inLoopBox(const BorderLoop& loop, const Vec2& q) {
  return q.x() >= loop.low.x() && q.x() <= loop.high.x() && q.y() >= loop.low.y() && q.y() <= loop.high.y();
}

Vec2 flat(const FoldDocument& pattern, int v) { return pattern.vertices[v].head<2>(); }

std::string vertexWords(int v) { return "vertex " + std::to_string(v); }

// The closed loops of the border edges.
bool borderLoops(const FoldDocument& pattern, Pieces& pieces, std::vector<BorderLoop>& loops, std::string& problem) {
  std::vector<std::vector<int>> borderEdgesAt(pattern.vertices.size());
  for (size_t e = 0; e < pattern.edges.size(); ++e)
    if (pattern.assignments[e] == 'B')
      for (int v : pattern.edges[e]) borderEdgesAt[v].push_back(static_cast<int>(e));
  // Exactly two border edges at each border vertex is what lets the walk below go on without
  // choices and come back to its start. One edge would be a loose end, four would be two loops
  // touching.
  for (size_t v = 0; v < borderEdgesAt.size(); ++v)
    if (!borderEdgesAt[v].empty() && borderEdgesAt[v].size() != 2) {
      problem = "edges_assignment: " + vertexWords(static_cast<int>(v)) + " has " +
                std::to_string(borderEdgesAt[v].size()) +
                " border (\"B\") edges: the border must be closed loops, two border edges at each of their vertices";
      return false;
    }
  std::vector<bool> walked(pattern.edges.size(), false);
  for (size_t first = 0; first < pattern.edges.size(); ++first) {
    if (pattern.assignments[first] != 'B' || walked[first]) continue;
    BorderLoop loop;
    int edge = static_cast<int>(first);
    int v = pattern.edges[first][0];
    // Records v, crosses the edge to its other end and leaves by the other border edge there. With
    // edges (0,1), (1,2), (2,0) it records 0, 1, 2 and stops on reaching the first edge again.
    while (!walked[edge]) {
      walked[edge] = true;
      loop.vertices.push_back(v);
      v = pattern.edges[edge][0] == v ? pattern.edges[edge][1] : pattern.edges[edge][0];
      const auto& two = borderEdgesAt[v];
      edge = two[0] == edge ? two[1] : two[0];
    }
    for (int u : loop.vertices) loop.points.push_back(flat(pattern, u));
    loop.low = loop.high = loop.points[0];
    for (const Vec2& p : loop.points) {
      loop.low = loop.low.cwiseMin(p);
      loop.high = loop.high.cwiseMax(p);
    }
    // The loop's own edges join all its vertices, so any one of them gives the piece.
    loop.piece = pieces.of(loop.vertices[0]);
    loop.lowest = *std::min_element(loop.vertices.begin(), loop.vertices.end());
    const std::string name = "edges_assignment: the border loop through " + vertexWords(loop.vertices[0]);
    // The comma expression stores the message and then returns false; the same form is used for
    // other refusals below.
    if (polylineCrossesItself(loop.points, true)) return problem = name + " crosses itself", false;
    if (holeIsACut(loop.points)) return problem = name + " encloses no area", false;
    loops.push_back(std::move(loop));
  }
  if (loops.empty()) return problem = "edges_assignment: no border (\"B\") edges: the sheet has no outline", false;
  return true;
}

// Nesting within each piece; loops of one piece must not meet. Pieces are taken one by one, so
// that a pattern of many pieces costs no more than its loops.
bool nestLoops(std::vector<BorderLoop>& loops, std::string& problem) {
  std::map<int, std::vector<size_t>> loopsOfPiece;
  for (size_t i = 0; i < loops.size(); ++i) loopsOfPiece[loops[i].piece].push_back(i);
  for (const auto& [piece, members] : loopsOfPiece)
    for (size_t i : members)
      for (size_t k : members) {
        // Each pair is tested for meeting once, but containment is needed in both directions. The
        // members ascend, so a pair has passed the meeting test before its containment counts.
        if (i == k) continue;
        if (k > i && polylinesMeet(loops[i].points, true, loops[k].points, true)) {
          problem = "edges_assignment: the border loops through " + vertexWords(loops[i].vertices[0]) + " and " +
                    vertexWords(loops[k].vertices[0]) + " meet";
          return false;
        }
        // As the loops do not meet, one point decides for the whole loop. An outline, its hole and
        // an island in that hole get depths 0, 1 and 2.
        if (inLoopBox(loops[k], loops[i].points[0]) && insideLoop(loops[k].points, loops[i].points[0]))
          ++loops[i].depth;
      }
  return true;
}

// The loop of the same piece just around `hole` (depth one less, containing it).
int loopAround(const std::vector<BorderLoop>& loops, size_t hole) {
  // A hole of depth 3 lies inside loops of depths 0, 1 and 2; asking for depth 2 picks the nearest
  // one.
  for (size_t k = 0; k < loops.size(); ++k)
    if (loops[k].piece == loops[hole].piece && loops[k].depth == loops[hole].depth - 1 &&
        insideLoop(loops[k].points, loops[hole].points[0]))
      return static_cast<int>(k);
  return -1;
}

Polyline closedLoop(Polyline points) {
  points.push_back(points.front());
  return points;
}

struct PatchOfLoops {
  std::vector<int> loops;  // indices into the border loops: the outline first
  int piece = -1;
};

bool gatherPatches(const FoldDocument& pattern, Pieces& pieces, std::vector<BorderLoop>& loops,
                   std::vector<PatchOfLoops>& patches, std::string& problem) {
  // Pieces with something besides border loops: creases or faces.
  std::vector<bool> furnished(pattern.vertices.size(), false);
  // Marked at the root vertex of the piece, as are the loop counts below.
  for (size_t e = 0; e < pattern.edges.size(); ++e)
    if (pattern.assignments[e] != 'B') furnished[pieces.of(pattern.edges[e][0])] = true;
  for (const auto& face : pattern.faces) furnished[pieces.of(face[0])] = true;
  std::vector<int> piecesLoops(pattern.vertices.size(), 0);
  for (const BorderLoop& loop : loops) ++piecesLoops[loop.piece];

  std::vector<size_t> order(loops.size());
  std::iota(order.begin(), order.end(), 0);
  // Patches are numbered by the lowest vertex of their outline, whatever the order of the edges.
  // No two loops share a vertex, so there are no ties.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return loops[a].lowest < loops[b].lowest; });
  std::vector<int> patchOfLoop(loops.size(), -1);
  std::vector<size_t> loneLoops;
  // Even loops each start a patch. This pass must finish before the odd loops are placed, since
  // they look up the patch of the loop around them.
  for (size_t i : order) {
    if (loops[i].depth % 2 != 0) continue;
    // A lone loop is all its piece consists of. No edge ties it to a surrounding sheet, so it
    // starts as a patch and may become a hole below.
    if (!furnished[loops[i].piece] && piecesLoops[loops[i].piece] == 1) loneLoops.push_back(i);
    patchOfLoop[i] = static_cast<int>(patches.size());
    patches.push_back({{static_cast<int>(i)}, loops[i].piece});
  }
  for (size_t i : order) {
    if (loops[i].depth % 2 == 0) continue;
    const int around = loopAround(loops, i);
    if (around >= 0) patches[patchOfLoop[around]].loops.push_back(static_cast<int>(i));
  }
  // A lone border loop inside another patch is a hole of it.
  std::vector<bool> dropped(patches.size(), false);
  for (size_t lone : loneLoops) {
    for (size_t p = 0; p < patches.size(); ++p) {
      if (patches[p].piece == loops[lone].piece || dropped[p]) continue;
      if (!inLoopBox(loops[patches[p].loops[0]], loops[lone].points[0])) continue;
      // Built from the patch's loops as they are now, including lone loops added as holes earlier
      // in this pass.
      std::vector<Polyline> region;
      for (int l : patches[p].loops) region.push_back(loops[l].points);
      if (!insideRegion(region, loops[lone].points[0])) continue;
      for (const Polyline& loop : region)
        if (polylinesMeet(loop, true, loops[lone].points, true)) {
          problem = "edges_assignment: the border loops through " +
                    vertexWords(loops[patches[p].loops[0]].vertices[0]) + " and " +
                    vertexWords(loops[lone].vertices[0]) + " meet";
          return false;
        }
      patches[p].loops.push_back(static_cast<int>(lone));
      // Marked rather than erased, because patchOfLoop holds indices into patches; the marked ones
      // are left out after the loop.
      dropped[patchOfLoop[lone]] = true;
      break;
    }
  }
  std::vector<PatchOfLoops> kept;
  for (size_t p = 0; p < patches.size(); ++p)
    if (!dropped[p]) kept.push_back(std::move(patches[p]));
  patches = std::move(kept);
  return true;
}

// Where segment a-b meets segment c-d, as positions along a-b (0 at a, 1 at b): one, or the ends
// of the overlap when they run along one line.
void meetingsAlong(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, std::vector<double>& at) {
  if (!segmentsMeet(a, b, c, d)) return;
  const Vec2 r = b - a, s = d - c;
  const double cross = r.x() * s.y() - r.y() * s.x();
  // The cross product over both lengths is the sine of the angle between the segments, so the test
  // for parallel does not depend on scale.
  if (std::abs(cross) > 1e-12 * r.norm() * s.norm()) {
    const Vec2 q = c - a;
    // For a = (0,0), b = (4,0), c = (1,-1), d = (1,1) the cross product is 8 and the numerator 2,
    // so they meet at 0.25.
    at.push_back((q.x() * s.y() - q.y() * s.x()) / cross);
    return;
  }
  // Along one line, both ends of c-d are projected onto a-b and clamped: with a-b from 0 to 4 and
  // c-d from 3 to 6 this adds 0.75 and 1.
  for (const Vec2& p : {c, d}) at.push_back(std::clamp((p - a).dot(r) / r.squaredNorm(), 0.0, 1.0));
}

// Whether segment a-b runs outside the region of `loops`: between the places where it meets them,
// each piece must lie inside (or on a loop, within `tolerance`).
bool leavesRegion(const Vec2& a, const Vec2& b, const std::vector<Polyline>& loops, double tolerance) {
  std::vector<double> at{0, 1};
  for (const Polyline& loop : loops) {
    // Takes loops with or without a repeated closing point, since outlines come open and holes
    // closed.
    const size_t n = loop.size() > 1 && loop.front() == loop.back() ? loop.size() - 1 : loop.size();
    for (size_t k = 0; k < n; ++k) meetingsAlong(a, b, loop[k], loop[(k + 1) % n], at);
  }
  std::sort(at.begin(), at.end());
  for (size_t k = 0; k + 1 < at.size(); ++k) {
    if (at[k + 1] - at[k] < 1e-12) continue;
    // Inside and outside can change only at a meeting, so the middle speaks for its whole piece. A
    // crease across a notch with meetings at 0.25 and 0.75 is tested at 0.125, 0.5 and 0.875 and
    // fails at 0.5, even though both its ends are inside.
    const Vec2 middle = a + (b - a) * ((at[k] + at[k + 1]) / 2);
    if (!insideRegion(loops, middle) && !strokeStaysInRegion({middle}, false, loops, tolerance)) return true;
  }
  return false;
}

// What makes creases one fold when they meet end to end.
struct CreaseKind {
  // Compared exactly, member by member: creases whose angle or width differs at all stay separate
  // folds.
  char letter = 0;
  double degrees = 0;
  double width = 0;
  bool operator==(const CreaseKind&) const = default;
};

// Chains the creases of one patch into folds, in the order of their first edge.
class CreaseChains {
 public:
  // Keeps references to the pattern, the crease list and the border marks, which must outlive it.
  // It serves one call of folds(), as the walked marks are not reset.
  CreaseChains(const FoldDocument& pattern, const std::vector<int>& creases, const std::vector<bool>& onBorder,
               double creaseFoldRatio)
      : pattern_(pattern), creases_(creases), onBorder_(onBorder), ratio_(creaseFoldRatio) {}

  std::vector<FoldStroke> folds() {
    // Kinds and creases at every vertex are collected first, because pairing compares kinds; all
    // pairing is done before the first walk.
    for (int e : creases_) {
      kinds_[e] = kindOf(e);
      for (int v : pattern_.edges[e]) creasesAt_[v].push_back(e);
    }
    for (auto& [v, edges] : creasesAt_) pairAt(v, edges);
    std::vector<FoldStroke> strokes;
    for (int e : creases_)
      if (!walked_.count(e)) strokes.push_back(chainFrom(e));
    return strokes;
  }

 private:
  CreaseKind kindOf(int e) const {
    CreaseKind kind;
    kind.letter = pattern_.assignments[e];
    // Without angles in the pattern, a ratio of 0.5 gives 90 degrees for V and -90 for M. Given
    // angles are taken with their own sign, whatever the letter.
    kind.degrees =
        pattern_.foldAngles.empty() ? (kind.letter == 'V' ? 180.0 : -180.0) * ratio_ : pattern_.foldAngles[e];
    kind.width = pattern_.foldWidths.empty() ? 0.0 : pattern_.foldWidths[e];
    return kind;
  }

  Vec2 away(int e, int from) const {
    const int to = pattern_.edges[e][0] == from ? pattern_.edges[e][1] : pattern_.edges[e][0];
    return (flat(pattern_, to) - flat(pattern_, from)).normalized();
  }

  // Stored both ways, so a chain can be walked from either side. The vertex is part of the key
  // because a crease may go on at each of its ends.
  void pair(int v, int a, int b) {
    partner_[{a, v}] = b;
    partner_[{b, v}] = a;
  }

  void pairAt(int v, const std::vector<int>& edges) {
    // Two creases of one kind that meet alone inside the sheet form one fold, however sharply it
    // bends there.
    if (edges.size() == 2 && !onBorder_[v] && kinds_[edges[0]] == kinds_[edges[1]]) return pair(v, edges[0], edges[1]);
    for (size_t i = 0; i < edges.size(); ++i)
      for (size_t k = i + 1; k < edges.size(); ++k) {
        const int a = edges[i], b = edges[k];
        // Elsewhere a crease goes on straight ahead, and has at most one partner at a vertex.
        if (partner_.count({a, v}) || partner_.count({b, v}) || !(kinds_[a] == kinds_[b])) continue;
        const Vec2 da = away(a, v), db = away(b, v);
        // Opposite directions, with a sine below 1e-6. Four like creases meeting in a cross become
        // two folds that pass through each other.
        if (da.dot(db) < 0 && std::abs(da.x() * db.y() - da.y() * db.x()) < 1e-6) pair(v, a, b);
      }
  }

  int otherEnd(int e, int v) const { return pattern_.edges[e][0] == v ? pattern_.edges[e][1] : pattern_.edges[e][0]; }

  // Walks from edge `e` at vertex `v` onwards, appending the vertices reached.
  void extend(int e, int v, std::deque<int>& vertices, bool atBack) {
    // Ends where a crease has no partner, or where the partner is already walked, which is how a
    // ring stops at its first edge.
    for (auto next = partner_.find({e, v}); next != partner_.end() && !walked_.count(next->second);
         next = partner_.find({e, v})) {
      e = next->second;
      walked_.insert(e);
      v = otherEnd(e, v);
      atBack ? vertices.push_back(v) : vertices.push_front(v);
    }
  }

  FoldStroke chainFrom(int e) {
    walked_.insert(e);
    std::deque<int> vertices{pattern_.edges[e][0], pattern_.edges[e][1]};
    // On a ring this first call takes all the remaining edges, and the second adds nothing.
    extend(e, pattern_.edges[e][1], vertices, true);
    extend(e, pattern_.edges[e][0], vertices, false);
    FoldStroke stroke;
    // A triangle gives 0, 1, 2, 0: four entries, of which the repeated last is dropped. The test
    // looks at vertices alone, so a chain that returns to its first vertex counts as closed even
    // if its end creases are not paired there.
    stroke.closed = vertices.size() > 3 && vertices.front() == vertices.back();
    if (stroke.closed) vertices.pop_back();
    for (int v : vertices) stroke.points.push_back(flat(pattern_, v));
    stroke.angle = kinds_[e].degrees * std::numbers::pi / 180.0;
    stroke.width = kinds_[e].width;
    updateFoldNormals(stroke);
    return stroke;
  }

  const FoldDocument& pattern_;
  const std::vector<int>& creases_;
  const std::vector<bool>& onBorder_;
  double ratio_;
  std::map<int, CreaseKind> kinds_;
  std::map<int, std::vector<int>> creasesAt_;
  std::map<std::pair<int, int>, int> partner_;  // (edge, vertex) -> the edge that goes on from there
  std::set<int> walked_;
};

}  // namespace

bool creasePatches(const FoldDocument& pattern, double creaseFoldRatio, std::vector<CreasePatch>& patches,
                   std::string& problem) {
  Pieces pieces(pattern);
  std::vector<BorderLoop> loops;
  std::vector<PatchOfLoops> gathered;
  if (!borderLoops(pattern, pieces, loops, problem) || !nestLoops(loops, problem) ||
      !gatherPatches(pattern, pieces, loops, gathered, problem))
    return false;

  std::vector<CreasePatch> made(gathered.size());
  for (size_t p = 0; p < gathered.size(); ++p) {
    for (int l : gathered[p].loops) made[p].loops.push_back(loops[l].points);
    // Gives every outline a signed area that is not negative, whichever way its edges were walked.
    if (loopSignedArea(made[p].loops[0]) < 0) std::reverse(made[p].loops[0].begin(), made[p].loops[0].end());
    for (size_t h = 1; h < made[p].loops.size(); ++h) {
      // Holes are closed one at a time, so the loops after h are still open when hole h is
      // checked.
      made[p].loops[h] = closedLoop(made[p].loops[h]);
      if (const std::string why = holeLoopProblem(made[p].loops, h); !why.empty())
        return problem = "edges_assignment: " + why, false;
    }
  }

  double extent = 0;
  for (const Vec3& v : pattern.vertices) extent = std::max(extent, v.head<2>().norm());
  // Scales with the farthest vertex from the origin: 1e-6 for a vertex 1000 away. The inner
  // maximum keeps it above zero.
  const double tolerance = 1e-9 * std::max(extent, 1e-300);
  std::vector<std::vector<int>> creasesOf(gathered.size());
  for (size_t e = 0; e < pattern.edges.size(); ++e) {
    if (!isCrease(pattern.assignments[e])) continue;
    const Polyline segment{flat(pattern, pattern.edges[e][0]), flat(pattern, pattern.edges[e][1])};
    // The middle decides the owner, since the ends may lie on a border loop. The piece must match
    // too, so a patch of another piece covering the same spot does not take the crease.
    const Vec2 middle = (segment[0] + segment[1]) / 2;
    const int piece = pieces.of(pattern.edges[e][0]);
    int owner = -1;
    for (size_t p = 0; p < gathered.size() && owner < 0; ++p)
      if (gathered[p].piece == piece && insideRegion(made[p].loops, middle)) owner = static_cast<int>(p);
    const std::string name =
        "edges_vertices[" + std::to_string(e) + "]: this crease (\"" + std::string(1, pattern.assignments[e]) + "\")";
    if (owner < 0) return problem = name + " lies outside the sheet", false;
    // A middle inside the patch does not rule out that the crease crosses a hole or a notch
    // elsewhere.
    if (leavesRegion(segment[0], segment[1], made[owner].loops, tolerance))
      return problem = name + " leaves the sheet", false;
    // Edges arrive in ascending order, which sets the order of the folds within a patch.
    creasesOf[owner].push_back(static_cast<int>(e));
  }

  // Marks the vertices where two creases may not be joined round a bend.
  std::vector<bool> onBorder(pattern.vertices.size(), false);
  for (size_t e = 0; e < pattern.edges.size(); ++e)
    if (pattern.assignments[e] == 'B') onBorder[pattern.edges[e][0]] = onBorder[pattern.edges[e][1]] = true;
  for (size_t p = 0; p < made.size(); ++p)
    made[p].folds = CreaseChains(pattern, creasesOf[p], onBorder, creaseFoldRatio).folds();
  patches = std::move(made);
  return true;
}

// The smallest non-zero distance between ends of open folds, the two ends of one fold included. It
// is infinite when there are no two distinct ends.
double nearestFoldEnds(const CreasePatch& patch) {
  double nearest = std::numeric_limits<double>::infinity();
  Polyline ends;
  for (const FoldStroke& fold : patch.folds)
    if (!fold.closed && fold.points.size() >= 2) {
      ends.push_back(fold.points.front());
      ends.push_back(fold.points.back());
    }
  // Sorted by x, the inner loop can stop once the gap in x alone reaches the nearest distance so
  // far: after ends at x = 0 and 0.1 on one level, an end at x = 5 is not measured against the
  // first.
  std::sort(ends.begin(), ends.end(), [](const Vec2& a, const Vec2& b) { return a.x() < b.x(); });
  for (size_t i = 0; i < ends.size(); ++i)
    for (size_t k = i + 1; k < ends.size() && ends[k].x() - ends[i].x() < nearest; ++k) {
      const double d = (ends[k] - ends[i]).norm();
      if (d > 0) nearest = std::min(nearest, d);  // ends at one place are one node
    }
  return nearest;
}

}  // namespace corvane
