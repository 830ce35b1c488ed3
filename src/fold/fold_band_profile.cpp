#include "fold/fold_band_profile.h"

#include <algorithm>
#include <cmath>

#include "fold/fold_line.h"
#include "fold/fold_profile.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

using OpenMesh::VertexHandle;

std::vector<double> profileOfFold(const CSheetMesh& mesh, const std::vector<InfluenceItem>& items,
                                  const std::vector<FoldSegment>& segments, double sigma) {
  std::vector<double> shares;
  shares.reserve(items.size());
  for (const InfluenceItem& item : items) {
    const VertexHandle v = mesh.vertex_handle(item.vertex);
    // Across the fold near v: along the normal of the nearest segment of its line.
    const FoldLinePoint nearest = nearestFoldLinePoint(segments, mesh.uv(v));
    const FoldSegment& segment = segments[nearest.segment];
    const Vec2 along = normalizedOrZero(Vec2(segment.b - segment.a)), normal(-along.y(), along.x());
    auto across = [&](VertexHandle u) { return (mesh.uv(u) - nearest.point).dot(normal); };
    const double s = across(v);
    double low = s, high = s, squares = 0, magnitudes = 0;
    for (VertexHandle u : mesh.vv_range(v)) {
      const double step = across(u) - s;
      low = std::min(low, s + step);
      high = std::max(high, s + step);
      squares += step * step;
      magnitudes += std::abs(step);
    }
    // The frame solve turns by a vertex's angle over the least-squares step of its edges across the
    // fold, not over the one-ring's extent: shrink the cell to that width about the vertex.
    double shrink = 1;
    if (magnitudes > 0 && high > low) shrink = squares / magnitudes / ((high - low) / 2);
    shares.push_back(foldPotential(s + shrink * (high - s) / 2, sigma) -
                     foldPotential(s + shrink * (low - s) / 2, sigma));
  }
  return shares;
}

}  // namespace

void buildBandProfile(SheetPatch& patch) {
  const size_t folds = patch.influenceItems.size();
  patch.bandProfile.assign(folds, {});
  if (!patch.mesh) return;
  const CSheetMesh& mesh = *patch.mesh;
  for (size_t j = 0; j < folds; ++j) {
    if (j >= mesh.foldWidthFactors.size() || j >= mesh.meshFoldEdges.size()) continue;
    const double width = mesh.foldWidthFactors[j];
    if (width < 1e-6 || patch.influenceItems[j].empty()) continue;
    const std::vector<FoldSegment> segments = foldSegments(patch, static_cast<int>(j));
    if (segments.empty()) continue;
    patch.bandProfile[j] = profileOfFold(mesh, patch.influenceItems[j], segments, width / kFoldWidthInSigmas);
  }
}

}  // namespace corvane
