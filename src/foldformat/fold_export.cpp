/*
 * Writes the patches of a scene as one FOLD file with two frames: the flat crease pattern from the
 * meshes' uv coordinates, and a folded form from their 3D points. Patches are appended in scene
 * order to shared arrays, their vertex numbers shifted past those already there. The JSON is built
 * only once all patches have been taken, so an unusable coordinate in one of them means nothing is
 * written.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "foldformat/fold_file.h"
#include "model/fold_sense.h"
#include "model/scene.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"
#include "numerics/text_input.h"

namespace corvane {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The defaults describe a flat edge inside a patch: a border edge changes just the letter, and an
// edge of no fold keeps them all.
struct ExportEdge {
  std::array<int, 2> ends{};
  char letter = 'F';
  double degrees = 0;
  double width = 0;
};

// A fold that foldSense calls flat gets F, so it is not written as a crease.
char senseLetter(double angle) {
  switch (foldSense(angle)) {
    case FoldSense::Valley:
      return 'V';
    case FoldSense::Mountain:
      return 'M';
    case FoldSense::Flat:
      break;
  }
  return 'F';
}

// The arrays of the file, the patches' vertices one after another.
class FoldArrays {
 public:
  // False with `problem` when a number of the patch would not read back.
  bool addPatch(const CSheetMesh& mesh, const std::vector<FoldStroke>& folds, int patch, std::string& problem) {
    // Vertex 0 of a patch that follows 10 stored vertices becomes 10 in the file. This needs the
    // mesh to list its vertices in index order without gaps.
    const int offset = static_cast<int>(flat_.size());
    for (auto v : mesh.vertices()) {
      const Vec2& uv = mesh.uv(v);
      const Vec3 p = toVec3(mesh.point(v));
      // allFinite has to come before the size test, because a comparison with NaN is false and
      // would let it through. The JSON library writes such numbers as null, which the reader
      // refuses.
      if (!isUsableCoordinate(uv.x()) || !isUsableCoordinate(uv.y()) || !p.allFinite() ||
          p.cwiseAbs().maxCoeff() > kLargestCoordinate) {
        problem = std::string(unusableCoordinateWords()) + " (patch " + std::to_string(patch) + ", vertex " +
                  std::to_string(v.idx()) + ")";
        // Vertices added before the bad one stay in the arrays, so the object must be dropped
        // after a failure.
        return false;
      }
      flat_.push_back({uv.x(), uv.y()});
      folded_.push_back({p.x(), p.y(), p.z()});
    }
    // Border edges first, then each fold's edges in fold order, then the rest: a reader that
    // chains creases in edge order finds the folds in their order.
    std::vector<ExportEdge> border, rest;
    std::vector<std::vector<ExportEdge>> byFold(folds.size());
    for (auto e : mesh.edges()) {
      const auto h = mesh.halfedge_handle(e, 0);
      ExportEdge edge;
      edge.ends = {mesh.from_vertex_handle(h).idx() + offset, mesh.to_vertex_handle(h).idx() + offset};
      const int fold = mesh.edgeFoldId(e);
      // The border test comes first, so a boundary edge is written as B with angle and width 0
      // even when it carries a fold id.
      if (mesh.is_boundary(e)) {
        edge.letter = 'B';
        border.push_back(edge);
      } else if (fold >= 0 && fold < static_cast<int>(folds.size())) {
        edge.letter = senseLetter(folds[fold].angle);
        // Fold angles are in radians: pi/2 is written as 90. A flat fold gets exactly 0 to agree
        // with its letter.
        edge.degrees = edge.letter == 'F' ? 0.0 : folds[fold].angle * 180 / std::numbers::pi;
        edge.width = folds[fold].width;
        byFold[fold].push_back(edge);
      } else {
        // Edges whose fold id is negative or beyond the fold list end up here.
        rest.push_back(edge);
      }
    }
    appendEdges(border);
    for (const auto& list : byFold) appendEdges(list);
    appendEdges(rest);
    for (auto f : mesh.faces()) {
      std::vector<int> corners;
      Polyline uv;
      for (auto v : mesh.fv_range(f)) {
        corners.push_back(v.idx() + offset);
        uv.push_back(mesh.uv(v));
      }
      // The shoelace sum, twice the signed area in the uv plane. Corners (0,0), (1,0), (0,1) give
      // 1 and keep their order; the opposite order gives -1 and is reversed, so faces are written
      // counter-clockwise.
      double twiceArea = 0;
      for (size_t k = 0; k < uv.size(); ++k) {
        const Vec2& a = uv[k];
        const Vec2& b = uv[(k + 1) % uv.size()];
        twiceArea += a.x() * b.y() - a.y() * b.x();
      }
      if (twiceArea < 0) std::reverse(corners.begin(), corners.end());
      faces_.push_back(std::move(corners));
    }
    return true;
  }

  OrderedJson document() const {
    OrderedJson file;
    file["file_spec"] = 1.1;
    file["file_creator"] = "Corvane";
    file["file_classes"] = {"singleModel"};
    file["frame_title"] = "flat sheets";
    file["frame_classes"] = {"creasePattern"};
    file["frame_attributes"] = {"2D"};
    file["frame_unit"] = "unit";
    file["vertices_coords"] = flat_;
    // The four arrays grow together in one loop, so entry k of each belongs to the same edge and
    // their counts agree, as the reader demands.
    OrderedJson ends = OrderedJson::array(), letters = OrderedJson::array(), angles = OrderedJson::array(),
                widths = OrderedJson::array();
    for (const ExportEdge& edge : edges_) {
      ends.push_back(edge.ends);
      letters.push_back(std::string(1, edge.letter));
      angles.push_back(edge.degrees);
      widths.push_back(edge.width);
    }
    file["edges_vertices"] = std::move(ends);
    file["edges_assignment"] = std::move(letters);
    file["edges_foldAngle"] = std::move(angles);
    file["edges_corvane:foldWidth"] = std::move(widths);
    file["faces_vertices"] = faces_;
    OrderedJson folded;
    folded["frame_title"] = "folded sheets";
    folded["frame_classes"] = {"foldedForm"};
    folded["frame_attributes"] = {"3D"};
    // Frame 0 is the top level of the file. Inheriting from it gives the folded form the same
    // edges and faces, which fits because both coordinate lists hold one entry per vertex in the
    // same order.
    folded["frame_parent"] = 0;
    folded["frame_inherit"] = true;
    folded["vertices_coords"] = folded_;
    file["file_frames"] = OrderedJson::array({std::move(folded)});
    return file;
  }

 private:
  void appendEdges(const std::vector<ExportEdge>& list) { edges_.insert(edges_.end(), list.begin(), list.end()); }

  std::vector<std::array<double, 2>> flat_;
  std::vector<std::array<double, 3>> folded_;
  std::vector<ExportEdge> edges_;
  std::vector<std::vector<int>> faces_;
};

}  // namespace

bool exportFoldFile(const Scene& scene, const std::string& path) {
  FoldArrays arrays;
  int patches = 0;
  for (int i = 0; i < static_cast<int>(scene.meshes.size()); ++i) {
    // Empty slots are skipped but still counted by i, so the patch number in a message is the
    // index in the scene.
    if (!scene.meshes[i]) continue;
    // Gives the reference below something lasting to bind to when scene.folds is shorter than
    // scene.meshes. The inner edges of such a patch are all written as F.
    static const std::vector<FoldStroke> none;
    const auto& folds = i < static_cast<int>(scene.folds.size()) ? scene.folds[i] : none;
    std::string problem;
    if (!arrays.addPatch(*scene.meshes[i], folds, i, problem)) {
      console().errf("%s: not written: %s\n", path.c_str(), problem.c_str());
      return false;
    }
    ++patches;
  }
  // A scene whose slots are all empty is refused here, before the path is touched.
  if (patches == 0) {
    console().err("nothing to export: the design has no patch\n");
    return false;
  }
  std::string failure;
  if (!writeTextFile(path, arrays.document().dump() + "\n", failure)) {
    console().errf("%s\n", failure.c_str());
    return false;
  }
  return true;
}

}  // namespace corvane
