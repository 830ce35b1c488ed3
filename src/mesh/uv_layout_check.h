#pragma once
// Whether a loaded model's "vt" layout can stand for its flat shape: which faces have texture
// coordinates at every corner and a uv triangle of more than zero area.

#include <vector>

namespace corvane {

class CSheetMesh;

// A uv triangle whose area is at most this fraction of the squared diagonal of the layout's box
// counts as zero: far below any real face, far above rounding.
constexpr double kZeroUvAreaFraction = 1e-10;

struct UvLayoutCheck {
  int faces = 0;
  int untextured = 0;        // faces with a corner no "vt" line reached
  int zeroArea = 0;          // other faces whose uv area counts as zero (or is not finite)
  int textured = 0;          // vertices a "vt" line reached
  int nonFiniteUv = 0;       // of those, vertices whose uv is not finite
  std::vector<char> usable;  // per face: 1 when it is neither
  int usableCount() const { return faces - untextured - zeroArea; }
};

// Checks every face of `mesh` (a triangle mesh) against its `uv`; `textured` holds per vertex 1
// when a "vt" line gave it its uv (MeshFileCounts::textured). The box is that of the finite uv
// of the textured corners of all faces.
UvLayoutCheck checkUvLayout(const CSheetMesh& mesh, const std::vector<char>& textured);

}  // namespace corvane
