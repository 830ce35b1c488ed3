/*
 * Draws a workbench's view into an off-screen surface, reads the pixels back as an image and can
 * save that as a PNG. The size is checked before the surface is allocated, and the context has to
 * be ready before a canvas draws into it.
 */
#include "offscreen/offscreen_snapshot.h"

#include "analysis/field_lic.h"
#include "gldraw/gl_canvas.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "offscreen/offscreen_context.h"
#include "offscreen/png_file.h"
#include "view/camera_framing.h"
#include "view/headless_view.h"
#include "view/render_analysis.h"
#include "view/scene_render.h"

namespace corvane {

bool renderSnapshot(Workbench& workbench, int width, int height, RgbImage& image) {
  if (width < 2 || height < 2 || width > kMaxSnapshotSide || height > kMaxSnapshotSide) {
    console().errf("snapshot size %d x %d is out of range: each side from 2 to %d pixels\n", width, height,
                   kMaxSnapshotSide);
    return false;
  }
  prepareStreamlineImages(workbench, kFieldLicFile);
  OffscreenContext context(width, height);
  if (!context.isReady()) return false;
  {
    // The inner block ends the canvas's life while the context is still current.
    GlCanvas canvas(false);
    if (CSheetMesh* layout = selectedMesh(*workbench.scene); layout && workbench.renderOptions.showStroke3d) {
      // The flat pattern shares the surface with the final picture, so it is read back into
      // texture 0 before drawView runs.
      drawPatternForTexture(canvas, workbench, *layout, width, height);
      canvas.setTexture(0, canvas.readColour(width, height));
    }
    HeadlessView view(&workbench, width, height);
    frameDesign(view, workbench);
    const ViewOverlays none;
    drawView(canvas, workbench, view, &none);
    image = canvas.readColour(width, height);
  }
  return true;
}

bool saveSnapshot(Workbench& workbench, int width, int height, const std::string& path) {
  RgbImage image;
  // A failed drawing stops here, so no file is written for it.
  return renderSnapshot(workbench, width, height, image) && writePng(image, path);
}

}  // namespace corvane
