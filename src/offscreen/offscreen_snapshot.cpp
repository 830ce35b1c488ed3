#include "offscreen/offscreen_snapshot.h"

#include <GL/osmesa.h>

#include <memory>
#include <vector>

#include "gldraw/gl_canvas.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "offscreen/png_file.h"
#include "view/camera_framing.h"
#include "view/headless_view.h"
#include "view/scene_render.h"

namespace corvane {

namespace {

struct ContextDeleter {
  void operator()(osmesa_context* context) const { OSMesaDestroyContext(context); }
};

// The largest picture side we draw; beyond it the buffer alone would take gigabytes.
constexpr int kMaxSnapshotSide = 16384;

}  // namespace

bool renderSnapshot(const Workbench& workbench, int width, int height, RgbImage& image) {
  if (width < 2 || height < 2 || width > kMaxSnapshotSide || height > kMaxSnapshotSide) {
    console().errf("snapshot size %d x %d is out of range: each side from 2 to %d pixels\n", width, height,
                   kMaxSnapshotSide);
    return false;
  }
  std::unique_ptr<osmesa_context, ContextDeleter> context(OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr));
  if (!context) {
    console().err("cannot create an off-screen OpenGL context\n");
    return false;
  }
  std::vector<unsigned char> buffer(size_t(width) * height * 4);
  if (!OSMesaMakeCurrent(context.get(), buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    console().err("cannot draw into the off-screen buffer\n");
    return false;
  }
  {
    GlCanvas canvas(false);
    HeadlessView view(&workbench, width, height);
    frameDesign(view, workbench);
    const ViewOverlays none;
    drawView(canvas, workbench, view, &none);
    image = canvas.readColour(width, height);
  }
  return true;
}

bool saveSnapshot(const Workbench& workbench, int width, int height, const std::string& path) {
  RgbImage image;
  return renderSnapshot(workbench, width, height, image) && writePng(image, path);
}

}  // namespace corvane
