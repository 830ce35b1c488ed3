/*
 * Shows an angle and a width slider with readouts and connects each to the selected folds through
 * a FoldSliderLink. ShowFoldControls() loads the sliders from the selection, shows or hides the
 * parts and reports a change of state; followSelection() reuses it after the design changed. The
 * links and the readouts convert slider positions with the same functions and the workbench's
 * current limits, so the numbers shown match what the folds are given.
 */
#include "app/fold_ctrl_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include "app/fold_slider_link.h"
#include "model/workbench.h"
#include "sketching/fold_selection.h"
#include "sketching/fold_sliders.h"

namespace corvane {

namespace {

// Positions run from 0 to `last` inclusive: 361 of them for the angle, 101 for the width. The tick
// interval is set, but no ticks are drawn.
QSlider* makeSlider(int last, int tickEvery, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(0, last);
  slider->setTickInterval(tickEvery);
  slider->setTickPosition(QSlider::NoTicks);
  slider->setEnabled(true);
  return slider;
}

// A part of the page that keeps its room while hidden.
void keepRoomWhenHidden(QWidget& part) {
  // The policy is a copy, so it has to be set on the widget again to take effect.
  QSizePolicy policy = part.sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  part.setSizePolicy(policy);
}

}  // namespace

CFoldCtrlView::CFoldCtrlView(Workbench& workbench, SketchView view, QWidget* parent)
    : QWidget(parent),
      workbench_(workbench),
      view_(std::move(view)),
      angleSlider_(makeSlider(360, 3, this)),
      widthSlider_(makeSlider(100, 4, this)),
      angleCaption_(new QLabel("angle", this)),
      widthCaption_(new QLabel("width", this)),
      angleReadout_(new QLabel(this)),
      widthReadout_(new QLabel(this)) {
  setObjectName("foldCtrl");
  angleSlider_->setObjectName("angle");
  widthSlider_->setObjectName("width");
  const SheetParams& params = workbench_.sheetParams;
  // The links do not exist yet, so placing the sliders here refolds nothing.
  angleSlider_->setValue(180);  // a flat fold until a fold is read
  widthSlider_->setValue(widthSliderPosition(params.defaultFoldWidth, 1));

  const auto announce = [this] { emit refolded(); };
  // The conversion reads maxBendAng at each call instead of capturing its value, so a limit edited
  // in the parameter grids counts from the next move. The width link does the same with
  // maxBendWidth.
  angleLink_ = new FoldSliderLink(
      *angleSlider_, FoldSlider::Angle, workbench_, view_,
      [this](int p) { return sliderAngleDegrees(p, workbench_.sheetParams.maxBendAng); }, announce);
  widthLink_ = new FoldSliderLink(
      *widthSlider_, FoldSlider::Width, workbench_, view_,
      [this](int p) { return sliderWidth(p, workbench_.sheetParams.maxBendWidth); }, announce);
  connect(angleSlider_, &QSlider::valueChanged, this, &CFoldCtrlView::showReadouts);
  connect(widthSlider_, &QSlider::valueChanged, this, &CFoldCtrlView::showReadouts);

  auto* layout = new QGridLayout(this);
  // Room for the longest angle text plus 4 pixels, measured in the page's font.
  const int readoutWidth = fontMetrics().horizontalAdvance("-180.0°") + 4;
  // Of a fixed size, so that a new value repaints the readout alone and lays out nothing.
  for (QLabel* readout : {angleReadout_, widthReadout_}) {
    readout->setFixedSize(readoutWidth, readout->fontMetrics().height());
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  layout->addWidget(angleCaption_, 0, 0);
  layout->addWidget(angleSlider_, 0, 1);
  layout->addWidget(angleReadout_, 0, 2);
  layout->addWidget(widthCaption_, 1, 0);
  layout->addWidget(widthSlider_, 1, 1);
  layout->addWidget(widthReadout_, 1, 2);
  // The empty row 2 takes the spare height and keeps the sliders at the top; column 1 gives the
  // spare width to the sliders.
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(1, 1);

  for (QWidget* part : {static_cast<QWidget*>(angleSlider_), static_cast<QWidget*>(widthSlider_),
                        static_cast<QWidget*>(angleCaption_), static_cast<QWidget*>(widthCaption_),
                        static_cast<QWidget*>(angleReadout_), static_cast<QWidget*>(widthReadout_)})
    keepRoomWhenHidden(*part);

  showReadouts();
  // slidersShown_ is already false, so this hides the parts without emitting slidersShownChanged.
  ShowFoldControls(false);
}

CFoldCtrlView::~CFoldCtrlView() {
  // The workbench may point at another instance of the page, whose registration must survive this
  // one.
  if (workbench_.foldControls == this) workbench_.foldControls = nullptr;
}

// Asks the link, not the slider: the position last applied can differ from where the handle
// stands.
int CFoldCtrlView::anglePos() const { return angleLink_->appliedPosition(); }

int CFoldCtrlView::widthPercent() const { return widthLink_->appliedPosition(); }

// Calling it with true while already shown is useful: it reloads the sliders from the selection
// and emits no signal. The workbench must have a scene then, as it is dereferenced unchecked;
// hiding needs none.
void CFoldCtrlView::ShowFoldControls(bool show) {
  if (show) {
    // Without a selected fold the message is printed and the sliders keep their positions.
    double angle = 0, width = 0;
    if (getSelectedFoldParams(*workbench_.scene, angle, width)) {
      const SheetParams& params = workbench_.sheetParams;
      angleLink_->setPosition(angleSliderPosition(angle, params.maxBendAng));
      widthLink_->setPosition(widthSliderPosition(width, params.maxBendWidth));
    }
  }
  const std::initializer_list<QWidget*> parts{angleSlider_,  widthSlider_,  angleCaption_,
                                              widthCaption_, angleReadout_, widthReadout_};
  for (QWidget* part : parts) part->setVisible(show);
  // Compared before slidersShown_ is overwritten. The signal goes out last, so a slot that asks
  // slidersShown() gets the new state.
  const bool changed = slidersShown_ != show;
  slidersShown_ = show;
  // Called even if no slider moved, since a changed limit gives the same position another value.
  showReadouts();
  update();
  if (changed) emit slidersShownChanged(show);
}

void CFoldCtrlView::followSelection() {
  // A hidden page stays hidden: this can reload or hide the sliders but not bring them up. It also
  // keeps the scene from being read while they are hidden.
  if (!slidersShown_) return;
  const Scene& scene = *workbench_.scene;
  // Both conditions are needed: folds count only with a selected patch, and a patch with no
  // selected fold hides the sliders.
  ShowFoldControls(scene.selectedPatch >= 0 && !scene.selectedFolds.empty());
}

// The values the sliders stand for, as the folds get them.
void CFoldCtrlView::showReadouts() {
  // Takes the sliders' present positions, not the applied ones, so the text follows the handle;
  // the angle gets one decimal, the width two.
  const SheetParams& params = workbench_.sheetParams;
  angleReadout_->setText(QString("%1°").arg(sliderAngleDegrees(angleSlider_->value(), params.maxBendAng), 0, 'f', 1));
  widthReadout_->setText(QString::number(sliderWidth(widthSlider_->value(), params.maxBendWidth), 'f', 2));
}

}  // namespace corvane
