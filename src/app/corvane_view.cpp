/*
 * Paints the design view through drawView() and, on a separate path, draws the flat pattern into
 * an off-screen framebuffer whose picture becomes texture 0. Each paint first requests the
 * streamline images, and their arrival schedules another update(). Paint and swap times go to the
 * shared frame timeline. Both renderPatternTexture() overloads end in drawPatternTexture(), which
 * makes the GL context current itself and so can run outside a paint.
 */
#include "app/corvane_view.h"

#include <QOpenGLFramebufferObject>

#include "app/frame_timeline.h"
#include "app/pfm_file.h"
#include "gldraw/gl_canvas.h"
#include "model/workbench.h"
#include "view/scene_render.h"

namespace corvane {

namespace {

// Packs the image as three bytes per pixel with no gaps between rows.
RgbImage rgbImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  RgbImage out;
  out.width = rgb.width();
  out.height = rgb.height();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
  // Copied row by row because QImage pads its scan lines to multiples of 4 bytes: at width 5 a row
  // holds 15 bytes of pixels but takes 16.
  for (int row = 0; row < out.height; ++row)
    std::copy_n(rgb.constScanLine(row), out.width * 3,
                out.pixels.begin() + static_cast<ptrdiff_t>(row) * out.width * 3);
  return out;
}

}  // namespace

CCorvaneView::CCorvaneView(Workbench& workbench, QWidget* parent)
    : COpenGLView(workbench, parent), streamlineImages_(workbench, this) {
  workbench_.mainView = this;
  connect(&streamlineImages_, &StreamlineImageWorker::imageReady, this, [this] { update(); });
  // The swap happens after paintGL() has returned, so it is timed from the widget's signal.
  connect(this, &QOpenGLWidget::frameSwapped, this, [] {
    FrameTimeline& timeline = frameTimeline();
    timeline.swapped = FrameTimeline::Clock::now();
    ++timeline.swaps;
  });
}

CCorvaneView::~CCorvaneView() {
  // Another view may have registered since; its pointer is left alone.
  if (workbench_.mainView == this) workbench_.mainView = nullptr;
}

void CCorvaneView::paintGL() {
  if (!canvas() || frozen()) return;
  FrameTimeline& timeline = frameTimeline();
  timeline.paintBegin = FrameTimeline::Clock::now();
  // callSeconds() is read before and after drawing, and the difference is this paint's share: 2.50
  // before and 2.53 after give 0.03.
  const double callsBefore = canvas()->callSeconds();
  streamlineImages_.request();  // computed beside the paint; drawn once they arrive
  drawView(*canvas(), workbench_, *this, &overlays());
  timeline.paintBackEndSeconds = canvas()->callSeconds() - callsBefore;
  timeline.paintEnd = FrameTimeline::Clock::now();
  ++timeline.paints;
}

QImage CCorvaneView::currentFrame() { return grabFramebuffer(); }

RgbImage CCorvaneView::drawPatternTexture(CSheetMesh& layout) {
  const int w = DesignView::width(), h = DesignView::height();
  if (!canvas() || w < 1 || h < 1) return {};
  makeCurrent();
  QOpenGLFramebufferObject target(w, h, QOpenGLFramebufferObject::CombinedDepthStencil);
  target.bind();
  drawPatternForTexture(*canvas(), workbench_, layout, w, h);
  // Flipped, since OpenGL stores the bottom row first and QImage the top row.
  const QImage picture = target.toImage(true);
  target.release();
  RgbImage image = rgbImage(picture);
  // Needs the context that is still current here, so it comes before doneCurrent().
  canvas()->setTexture(0, image);
  doneCurrent();
  return image;
}

bool CCorvaneView::renderPatternTexture(CSheetMesh& layout, const QString& pfmPath, QString& why) {
  if (!canvas()) {
    why = "the view has no OpenGL context yet";
    return false;
  }
  // Checked here as well as in drawPatternTexture(), which returns an empty image without telling
  // the reason.
  if (DesignView::width() < 1 || DesignView::height() < 1) {
    why = "the view has no size yet";
    return false;
  }
  const RgbImage image = drawPatternTexture(layout);
  // Texture 0 has already been replaced by now, even if writing the file fails.
  if (!writeBlueChannelPfm(image, pfmPath.toStdString())) {
    why = "cannot write " + pfmPath;
    return false;
  }
  return true;
}

void CCorvaneView::renderPatternTexture() {
  // With the option off, no scene or no selected mesh, texture 0 keeps its earlier picture.
  if (!workbench_.renderOptions.showStroke3d || !workbench_.scene) return;
  if (CSheetMesh* layout = selectedMesh(*workbench_.scene)) drawPatternTexture(*layout);
}

}  // namespace corvane
