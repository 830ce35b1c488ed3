#include "app/corvane_view.h"

#include <QOpenGLFramebufferObject>

#include "app/pfm_file.h"
#include "gldraw/gl_canvas.h"
#include "model/workbench.h"
#include "view/scene_render.h"

namespace corvane {

namespace {

RgbImage rgbImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  RgbImage out;
  out.width = rgb.width();
  out.height = rgb.height();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int row = 0; row < out.height; ++row)
    std::copy_n(rgb.constScanLine(row), out.width * 3,
                out.pixels.begin() + static_cast<ptrdiff_t>(row) * out.width * 3);
  return out;
}

}  // namespace

CCorvaneView::CCorvaneView(Workbench& workbench, QWidget* parent) : COpenGLView(workbench, parent) {
  workbench_.mainView = this;
}

CCorvaneView::~CCorvaneView() {
  if (workbench_.mainView == this) workbench_.mainView = nullptr;
}

void CCorvaneView::paintGL() {
  if (!canvas() || frozen()) return;
  drawView(*canvas(), workbench_, *this, &overlays_);
}

QImage CCorvaneView::currentFrame() { return grabFramebuffer(); }

bool CCorvaneView::renderPatternTexture(CSheetMesh& layout, const QString& pfmPath, QString& why) {
  if (!canvas()) {
    why = "the view has no OpenGL context yet";
    return false;
  }
  const int w = DesignView::width(), h = DesignView::height();
  if (w < 1 || h < 1) {
    why = "the view has no size yet";
    return false;
  }
  makeCurrent();
  QOpenGLFramebufferObject target(w, h, QOpenGLFramebufferObject::CombinedDepthStencil);
  target.bind();
  drawPatternForTexture(*canvas(), workbench_, layout, w, h);
  const QImage picture = target.toImage(true);
  target.release();
  const RgbImage image = rgbImage(picture);
  canvas()->setTexture(0, image);
  doneCurrent();
  if (!writeBlueChannelPfm(image, pfmPath.toStdString())) {
    why = "cannot write " + pfmPath;
    return false;
  }
  return true;
}

}  // namespace corvane
