#pragma once
// Which solve variables each vertex, crossing copy and halfedge end of a sheet patch uses.

#include <array>
#include <vector>

namespace corvane {

class SheetPatch;

// Sew representatives and modes from sewGroups merged into sets (mergeSewGroups), then frame columns (three per vertex;
// two for Same Normal and Oppo Normal members, whose normal is their representative's; none for Same Frame members,
// which share their representative's) and position columns (one per vertex, sewn members sharing their group's). Clears
// both factorisation flags. Copies and the seed are placed by buildCrossingCopies and the solves.
void buildVariableLayout(SheetPatch& patch);

// Cuts every crossing vertex (vertexFoldId -2) into one piece per outgoing halfedge: crossingCopies,
// the copies' frames (the vertex's), frame and position columns after those of the vertices,
// halfedgeOwner, sectorLinks between consecutive pieces with a face-bounded edge, their
// sectorRotations, and copyPositions sized to the copies. Call after buildVariableLayout and
// rebuildFoldTransforms.
void buildCrossingCopies(SheetPatch& patch);

// The frame columns of vertex or copy `id` (t1, t2, n, before the seed's are moved last) and the
// sign of its normal column: -1 for an Oppo Normal member, +1 otherwise.
struct FrameColumns {
  std::array<int, 3> column = {-1, -1, -1};
  double normalSign = 1.0;
};
FrameColumns frameColumns(const SheetPatch& patch, int id);

// Renumbers columns 0 .. count-1 so that the distinct columns of `last` come after all others, in
// the order given, the others keeping their order. Returns the new number of every old column.
std::vector<int> moveColumnsLast(int count, const std::vector<int>& last);

}  // namespace corvane
