#pragma once
// The design view of the main window: draws the whole picture from scratch on every repaint
// (flat patterns left, folded sheets right, the interaction overlays) and renders the flat
// pattern into the texture of the 3-D sheets. The LIC images a repaint would show are computed
// beside it (StreamlineImageWorker), and the view repaints as each arrives. It registers itself in
// the workbench as its view.

#include <QImage>
#include <QString>

#include "app/gl_view.h"
#include "app/streamline_image_worker.h"
#include "view/canvas.h"

namespace corvane {

class CSheetMesh;

class CCorvaneView : public COpenGLView {
 public:
  CCorvaneView(Workbench& workbench, QWidget* parent);
  ~CCorvaneView() override;

  // Draws the flat pattern of every sheet off screen at the view's size, laid out by `layout`,
  // makes the picture texture 0 and writes its blue channel as the grey image `pfmPath`. False,
  // with the reason in `why`, when there is no GL context yet or the image cannot be written.
  bool renderPatternTexture(CSheetMesh& layout, const QString& pfmPath, QString& why);
  // The flat pattern laid out by the selected patch's sheet into texture 0, when showStroke3d is
  // on and the context exists.
  void renderPatternTexture() override;

  // The current frame (repainted first) at the view's size in device pixels.
  QImage currentFrame();
  StreamlineImageWorker& streamlineImages() { return streamlineImages_; }

 protected:
  void paintGL() override;

 private:
  // Draws the pattern laid out by `layout` off screen and makes it texture 0; the picture, or an
  // empty one without a context or a size.
  RgbImage drawPatternTexture(CSheetMesh& layout);

  StreamlineImageWorker streamlineImages_;
};

}  // namespace corvane
