/*
 * Gathers the whole text before saving and returns the result of saveNumberText; boundaryLoop
 * fills two vectors, of which only the coordinates are written.
 */
#include "mesh/boundary_points_file.h"

#include <vector>

#include "mesh/sheet_mesh.h"
#include "numerics/number_text.h"

namespace corvane {

bool writeBoundaryPoints(const CSheetMesh& mesh, const std::string& path) {
  std::vector<Vec2> loop;
  std::vector<int> positions;
  mesh.boundaryLoop(loop, positions);
  NumberText text;
  for (const Vec2& p : loop) text << p.x() << ' ' << p.y() << '\n';
  return saveNumberText(text, path);
}

}  // namespace corvane
