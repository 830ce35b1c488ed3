#pragma once
// The fold-control page: the angle and width sliders of the selected folds. Hidden until
// ShowFoldControls(true) puts them at the first selected fold's angle and width; moving one then
// refolds the selected patch (see FoldSliderLink), and the page announces each refold so that the
// window redraws its view. The width slider grows to the right, its position the width in percent
// of maxBendWidth. Hidden sliders keep their room, so the page never
// changes its size. Two instances exist: the last tab of the parameter panel and the page of the
// slider panel, which the fold-line mode drives.

#include <QWidget>

#include "model/fold_controls.h"
#include "model/sketch_view.h"

class QLabel;
class QSlider;

namespace corvane {

class FoldSliderLink;
class Workbench;

class CFoldCtrlView : public QWidget, public FoldControls {
  Q_OBJECT

 public:
  // `workbench` (not owned) must outlive the page; `view` is what the refolds tell the view
  // (render options, texture re-rendering).
  CFoldCtrlView(Workbench& workbench, SketchView view, QWidget* parent);
  ~CFoldCtrlView() override;

  void ShowFoldControls(bool show) override;
  // After the design changed under the page (undo, redo): shown sliders stand at the first selected
  // fold's angle and width again, and hide when no fold is selected any more.
  void followSelection();

  QSlider& angleSlider() { return *angleSlider_; }
  QSlider& widthSlider() { return *widthSlider_; }
  // The last angle-slider position the folds were set from.
  int anglePos() const;
  // The width in percent of maxBendWidth the folds were last set to (where the width slider stands).
  int widthPercent() const;
  bool slidersShown() const { return slidersShown_; }

 signals:
  // A slider refolded the selected patch (or reported that nothing is selected).
  void refolded();
  // ShowFoldControls showed or hid the sliders.
  void slidersShownChanged(bool shown);

 private:
  void showReadouts();

  Workbench& workbench_;
  SketchView view_;
  QSlider* angleSlider_;
  QSlider* widthSlider_;
  QLabel* angleCaption_;
  QLabel* widthCaption_;
  QLabel* angleReadout_;
  QLabel* widthReadout_;
  FoldSliderLink* angleLink_;
  FoldSliderLink* widthLink_;
  bool slidersShown_ = false;
};

}  // namespace corvane
