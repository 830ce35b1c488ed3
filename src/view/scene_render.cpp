// The whole view, pass by pass.

#include "view/scene_render.h"

#include <algorithm>

#include "model/workbench.h"
#include "view/camera_framing.h"
#include "view/camera_matrices.h"
#include "view/design_view.h"
#include "view/render_analysis.h"
#include "view/render_legend.h"
#include "view/render_parts.h"
#include "view/render_thick_fold.h"

namespace corvane {

namespace {

// glOrtho over (left ... right, bottom ... top, zNear ... zFar).
Eigen::Matrix4d orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
  // Maps the box to clip space, -1 to 1 on each axis; opposite sides must differ or the divisions
  // fail. With left 0 and right 800, x = 0 gives -1 and x = 800 gives 1. The z row is negated
  // because the eye looks down -z: zNear 0 and zFar 1 send eye z = -1 to depth 1.
  Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
  m(0, 0) = 2 / (right - left);
  m(1, 1) = 2 / (top - bottom);
  m(2, 2) = -2 / (zFar - zNear);
  m(0, 3) = -(right + left) / (right - left);
  m(1, 3) = -(top + bottom) / (top - bottom);
  m(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return m;
}

// Applying the camera comes first, since that recomputes the viewport and matrices handed to the
// canvas here.
void useCamera(Canvas& canvas, DesignView& view, int index) {
  const ViewCamera& camera = view.applyCamera(index);
  canvas.setViewport(camera.viewport);
  canvas.setMatrices(camera.projectionMatrix, camera.modelviewMatrix);
}

void drawDivider(Canvas& canvas, int width, int height) {
  canvas.setViewport({0, 0, width, height});
  // One unit is one pixel, y upwards. The lower limit of 1 keeps a collapsed view from dividing by
  // zero in orthoMatrix.
  canvas.setMatrices(orthoMatrix(0, std::max(width, 1), 0, std::max(height, 1), 0, 1),
                     lookAtMatrix(Vec3(0, 0, 1), Vec3::Zero(), Vec3(0, 1, 0)));
  Batch line;
  line.pass = "divider";
  line.primitive = Primitive::Lines;
  line.style.depthTest = false;  // the line lies on the far plane
  line.style.blend = true;
  line.style.lineWidth = 5;
  line.colour = Colour(0, 0, 0, 0.5f);
  // Dividing by 2.0f keeps the half pixel: a width of 801 puts the line at 400.5.
  line.positions = {{width / 2.0f, 0, 0}, {width / 2.0f, float(height), 0}};
  canvas.draw(line);
}

void drawPatternSquare(Canvas& canvas) {
  Batch square;
  square.pass = "pattern square";
  square.primitive = Primitive::TriangleFan;
  square.colour = Colour(0.8f, 0.8f, 0.8f, 1);
  square.positions = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
  canvas.draw(square);
}

void drawPatternHalf(Canvas& canvas, const Workbench& workbench) {
  const Scene& scene = *workbench.scene;
  const RenderOptions& options = workbench.renderOptions;
  // The square goes down first so that the sheets are drawn over it.
  drawPatternSquare(canvas);
  for (size_t i = 0; i < scene.meshes.size(); ++i) {
    if (!scene.meshes[i]) continue;
    drawFlatSheet(canvas, *scene.meshes[i], options, false);
    // Patches pair with meshes by index. The patch list may be shorter or hold nulls, and such a
    // sheet is drawn without extras.
    if (i < scene.sheetPatches.size() && scene.sheetPatches[i])
      drawPatternExtras(canvas, *scene.meshes[i], *scene.sheetPatches[i], options);
  }
  // A second loop, so that the borders come after the fill and extras of every sheet, not just
  // their own.
  for (const auto& sheet : scene.meshes)
    if (sheet) drawSheetBorder(canvas, *sheet);
  if (options.showFoldHint) drawFoldSketches(canvas, scene, workbench.sheetParams, options);
  for (const auto& patch : scene.sheetPatches)
    if (patch) drawFoldMeetings(canvas, *patch);
  if (options.showPSLG) drawWorkingGraph(canvas, scene);
  if (scene.sewing && workbench.sheetParams.SewingArc) drawSewingState(canvas, scene);
  drawSketchEdit(canvas, scene);
  if (workbench.thickFold) drawThickFoldStrip(canvas, *workbench.thickFold);
}

void drawGroundGrid(Canvas& canvas) {
  Batch grid;
  grid.pass = "ground grid";
  grid.primitive = Primitive::Lines;
  grid.colour = Colour(0.6f, 0.6f, 0.5f, 1);
  // 21 steps from -100 to 100, ten units apart; each adds one line along y and one along x, 42
  // lines in all.
  for (int i = -10; i <= 10; ++i) {
    const float c = 10.0f * i;
    grid.positions.insert(grid.positions.end(), {{c, -100, 0}, {c, 100, 0}, {-100, c, 0}, {100, c, 0}});
  }
  canvas.draw(grid);
}

}  // namespace

void drawView(Canvas& canvas, const Workbench& workbench, DesignView& view, const ViewOverlays* overlays) {
  const RenderOptions& options = workbench.renderOptions;
  const auto& c = options.clearColour;
  const Colour clearColour = Colour(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
  canvas.clear(clearColour);
  // Camera 1 is applied early just for its viewport; it is applied again below before the 3-D half
  // is drawn.
  if (overlays) drawStudioBackdrop(canvas, view.applyCamera(1).viewport, clearColour);
  drawDivider(canvas, view.width(), view.height());
  // Replaces the full-view viewport and pixel matrices that the divider left set.
  useCamera(canvas, view, 0);
  if (workbench.scene) drawPatternHalf(canvas, workbench);
  // Without overlays camera 1 is not applied at all, so its matrices stay as the last full draw
  // left them.
  if (!overlays) return;
  drawOverlays(canvas, *overlays, view.width(), view.height());

  canvas.setLights(studioLights());
  useCamera(canvas, view, 1);
  // The fold check figure takes the place of the sheets, and further down of the point cloud and
  // thick fold too. The auxiliary mesh, grid, shadow and legends do not depend on it.
  if (showsFoldCheck(options)) {
    drawFoldCheckFigure(canvas, options);
  } else if (workbench.scene) {
    const Scene& scene = *workbench.scene;
    for (size_t i = 0; i < scene.meshes.size(); ++i) {
      if (!scene.meshes[i]) continue;
      drawSheet3d(canvas, *scene.meshes[i], options);
      if (i < scene.sheetPatches.size() && scene.sheetPatches[i])
        drawSheetExtras3d(canvas, *scene.meshes[i], *scene.sheetPatches[i], options);
    }
  }
  if (!showsFoldCheck(options)) {
    if (workbench.pointCloud) drawPointCloud(canvas, *workbench.pointCloud, options);
    if (workbench.thickFold) drawThickFoldSection(canvas, *workbench.thickFold, options);
  }
  if (workbench.auxMesh) drawSheet3d(canvas, *workbench.auxMesh, options);
  if (options.ShowGroud) drawGroundGrid(canvas);
  if (meshModeFills(options.MeshMode)) drawGroundShadow(canvas, designBoxes(workbench).folded);
  drawColourLegends(canvas, workbench, view.width(), view.height());
}

void drawPatternForTexture(Canvas& canvas, const Workbench& workbench, CSheetMesh& layout, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Pixels per design unit, taken from the shorter side. With uvScale 0.05 on 800 x 400, g is 20,
  // so a point 10 units right of bboxMin lands at pixel 200.
  const double g = layout.uvScale * std::min(width, height);
  // Read from right to left: bboxMin moves to the origin, units become pixels, pixels become clip
  // space. The zero z scale flattens everything to depth 0, midway between the planes.
  const Eigen::Matrix4d projection = orthoMatrix(0, width, 0, height, -1, 1) * scaleMatrix(Vec3(g, g, 0)) *
                                     translationMatrix(Vec3(-layout.bboxMin.x(), -layout.bboxMin.y(), 0));
  // The factors turn uvScale times the offset from bboxMin into a texture coordinate. On 800 x
  // 400, texAspectU is 0.5, and the point 10 units right gets 0.05 * 10 * 0.5 = 0.25, which is
  // pixel 200 of 800.
  if (height < width) {
    layout.texAspectU = double(height) / width;
    layout.texAspectV = 1;
  } else {
    layout.texAspectU = 1;
    layout.texAspectV = double(width) / height;
  }
  canvas.setViewport({0, 0, width, height});
  canvas.setMatrices(projection, Eigen::Matrix4d::Identity());
  canvas.clear(Colour(0.9f, 0.9f, 0.9f, 1));
  // By now the aspects are stored and the surface is grey, so a workbench without a scene still
  // leaves both defined.
  if (!workbench.scene) return;
  // All sheets share the matrices of `layout`, so they keep their places relative to it.
  for (const auto& sheet : workbench.scene->meshes)
    if (sheet) drawFlatSheet(canvas, *sheet, workbench.renderOptions, true);
  // Drawn whatever showFoldHint says, unlike in the pattern half.
  drawFoldSketches(canvas, *workbench.scene, workbench.sheetParams, workbench.renderOptions);
}

}  // namespace corvane
