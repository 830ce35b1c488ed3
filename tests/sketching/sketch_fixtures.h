#pragma once
// Fixtures of the fold-sketch tests: a view of 100 pixels per design unit with y pointing down,
// whose display hooks are recorded, and rectangular patches built as a sketched patch is.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "mesh/sheet_mesh.h"
#include "meshing/patch_sheet.h"
#include "model/scene.h"
#include "model/sketch_view.h"
#include "model/workbench.h"
#include "params/render_options.h"
#include "sketching/fold_sketch.h"
#include "support/test_support.h"

namespace corvane::testing {

inline Vec2 toPixels(const Vec2& design) { return Vec2(100 * design.x(), 400 - 100 * design.y()); }
inline Vec2 toDesignUnits(const Vec2& window) { return Vec2(window.x() / 100, (400 - window.y()) / 100); }

inline Polyline toPixels(const Polyline& design) {
  Polyline window;
  for (const Vec2& p : design) window.push_back(toPixels(p));
  return window;
}

// A view of 100 pixels per design unit with nothing to redraw.
inline SketchView pixelView() {
  SketchView view;
  view.toDesign = toDesignUnits;
  view.toWindow = [](const Vec2& d) { return toPixels(d); };
  return view;
}

// What the operations asked of the view.
struct ViewLog {
  int redraws = 0;
  int foldHintWhileRedrawing = -1;
  int textureRenders = 0;
  std::vector<std::tuple<bool, double, double>> sliders;  // (shown, angle, width) per call
};

inline SketchView recordingView(RenderOptions& options, ViewLog& log) {
  SketchView view;
  view.toDesign = [](const Vec2& w) { return toDesignUnits(w); };
  view.toWindow = [](const Vec2& d) { return toPixels(d); };
  view.renderOptions = &options;
  view.redraw = [&options, &log] {
    ++log.redraws;
    log.foldHintWhileRedrawing = options.showFoldHint;
  };
  view.renderPatternTexture = [&log] { ++log.textureRenders; };
  view.showFoldSliders = [&log](bool shown, double angle, double width) {
    log.sliders.emplace_back(shown, angle, width);
  };
  return view;
}

// A rectangle patch [x0, x1] x [y0, y1] drawn as an outline stroke (reso 0.25): selected, with its
// outline graph in place.
inline void addRectanglePatch(Workbench& wb, double x0, double y0, double x1, double y1) {
  wb.scene->reso = 0.25;
  const Polyline outline{Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
  ASSERT_GT(createPatchFromStroke(toPixels(outline), toDesignUnits, *wb.scene, wb.sheetParams), 0);
}

// The mesh vertex at design point `p`, or an invalid handle.
inline OpenMesh::VertexHandle vertexAt(const CSheetMesh& mesh, const Vec2& p, double tolerance = 1e-9) {
  for (OpenMesh::VertexHandle v : mesh.vertices())
    if ((mesh.uv(v) - p).norm() <= tolerance) return v;
  return OpenMesh::VertexHandle();
}

// The area the flat sheet covers (sum of its uv triangles).
inline double uvArea(const CSheetMesh& mesh) {
  double area = 0;
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    auto h = mesh.halfedge_handle(f);
    const Vec2 a = mesh.uv(mesh.from_vertex_handle(h)), b = mesh.uv(mesh.to_vertex_handle(h)),
               c = mesh.uv(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
    area += std::abs((b - a).x() * (c - a).y() - (b - a).y() * (c - a).x()) / 2;
  }
  return area;
}

inline double largestHeight(const CSheetMesh& mesh) {
  double h = 0;
  for (OpenMesh::VertexHandle v : mesh.vertices()) h = std::max(h, std::abs(mesh.point(v)[2]));
  return h;
}

// Every border curve runs from its edge's first node to its second.
inline void expectBorderCurvesMeetTheirNodes(const Scene& scene) {
  ASSERT_EQ(scene.borderCurves.size(), scene.borderEdges.size());
  for (size_t e = 0; e < scene.borderEdges.size(); ++e) {
    SCOPED_TRACE("border edge " + std::to_string(e));
    const auto [a, b] = scene.borderEdges[e];
    ASSERT_LT(a, static_cast<int>(scene.graphNodes.size()));
    ASSERT_LT(b, static_cast<int>(scene.graphNodes.size()));
    EXPECT_LT((scene.borderCurves[e].front() - scene.graphNodes[a]).norm(), 1e-12);
    EXPECT_LT((scene.borderCurves[e].back() - scene.graphNodes[b]).norm(), 1e-12);
  }
}

//  (0,2) +---------------------------+ (4,2)
//        |                           |   a 4 x 2 rectangle, reso 0.25, selected; folds are
//        |     (1,y) ------- (3,y)   |   drawn across its middle through the recording view
//  (0,0) +---------------------------+ (4,0)
class RectanglePatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    addRectanglePatch(wb, 0, 0, 4, 2);
    view = recordingView(wb.renderOptions, log);
  }
  Scene& scene() { return *wb.scene; }
  // Draws a fold from (1, y) to (3, y) with the given current angle (radians) and width.
  bool drawFold(double y, double angle, double width = 0.5) {
    wb.sheetParams.currentFoldAngle = angle;
    wb.sheetParams.currentFoldWidth = width;
    return addFoldStroke(toPixels(Polyline{Vec2(1, y), Vec2(3, y)}), scene(), false, wb.sheetParams, view);
  }

  ConsoleCapture capture;
  Workbench wb;
  ViewLog log;
  SketchView view;
};

}  // namespace corvane::testing
