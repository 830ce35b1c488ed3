#include "fold/fold_band_profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fold/fold_profile.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "numerics/segment_geometry.h"
#include "numerics/vector_ops.h"

namespace corvane {

namespace {

using OpenMesh::VertexHandle;

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// The line across the fold at a point: the nearest point of the fold and the unit normal of the
// segment it lies on, so that (x - origin)·normal is a signed distance across the fold near it.
struct CrossLine {
  Vec2 origin = Vec2::Zero();
  Vec2 normal = Vec2::Zero();
};

CrossLine crossLineAt(const CSheetMesh& mesh, const std::vector<int>& foldEdges, const Vec2& point) {
  CrossLine line;
  double best = 0;
  bool found = false;
  for (int e : foldEdges) {
    const auto h = mesh.halfedge_handle(mesh.edge_handle(e), 0);
    const Vec2& a = mesh.uv(mesh.from_vertex_handle(h));
    const Vec2& b = mesh.uv(mesh.to_vertex_handle(h));
    const SegmentClosestPoint c = closestPointOnSegment(point, a, b);
    if (found && !(c.squaredDistance < best)) continue;
    const Vec2 along = normalizedOrZero(Vec2(b - a));
    found = true;
    best = c.squaredDistance;
    line.origin = c.point;
    line.normal = Vec2(-along.y(), along.x());
  }
  return line;
}

std::vector<double> profileOfFold(const CSheetMesh& mesh, const std::vector<InfluenceItem>& items,
                                  const std::vector<int>& foldEdges, double sigma) {
  std::vector<double> shares;
  shares.reserve(items.size());
  for (const InfluenceItem& item : items) {
    const VertexHandle v = mesh.vertex_handle(item.vertex);
    const CrossLine line = crossLineAt(mesh, foldEdges, mesh.uv(v));
    auto across = [&](VertexHandle u) { return (mesh.uv(u) - line.origin).dot(line.normal); };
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
    shares.push_back(normalCdf((s + shrink * (high - s) / 2) / sigma) -
                     normalCdf((s + shrink * (low - s) / 2) / sigma));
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
    patch.bandProfile[j] =
        profileOfFold(mesh, patch.influenceItems[j], mesh.meshFoldEdges[j], width / kFoldWidthInSigmas);
  }
}

}  // namespace corvane
