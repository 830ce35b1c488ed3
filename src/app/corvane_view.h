#pragma once
// The design view of the main window: draws the whole picture from scratch on every repaint
// (flat patterns left, folded sheets right, the interaction overlays) and renders the flat
// pattern into the texture of the 3-D sheets. It registers itself in the workbench as its view.

#include <QImage>
#include <QString>

#include "app/gl_view.h"
#include "view/view_overlays.h"

namespace corvane {

class CSheetMesh;

class CCorvaneView : public COpenGLView {
 public:
  CCorvaneView(Workbench& workbench, QWidget* parent);
  ~CCorvaneView() override;

  ViewOverlays& overlays() { return overlays_; }

  // Draws the flat pattern of every sheet off screen at the view's size, laid out by `layout`,
  // makes the picture texture 0 and writes its blue channel as the grey image `pfmPath`. False,
  // with the reason in `why`, when there is no GL context yet or the image cannot be written.
  bool renderPatternTexture(CSheetMesh& layout, const QString& pfmPath, QString& why);

  // The current frame (repainted first) at the view's size in device pixels.
  QImage currentFrame();

 protected:
  void paintGL() override;

 private:
  ViewOverlays overlays_;
};

}  // namespace corvane
