/*
 * Shows a label and a bar between begin and end; both are created once, belong to the status bar
 * as their Qt parent, and are only shown or hidden afterwards.
 */
#include "app/background_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace corvane {

BackgroundProgress::BackgroundProgress(QStatusBar& statusBar)
    : label_(new QLabel(&statusBar)), bar_(new QProgressBar(&statusBar)) {
  label_->setObjectName("background work");
  bar_->setObjectName("background progress");
  bar_->setRange(0, 1000);
  bar_->setMaximumWidth(160);
  statusBar.addPermanentWidget(label_);
  statusBar.addPermanentWidget(bar_);
  label_->hide();
  bar_->hide();
}

void BackgroundProgress::begin(const QString& label) {
  label_->setText(label);
  bar_->setValue(0);
  label_->show();
  bar_->show();
}

void BackgroundProgress::step(double fraction) {
  // The bar counts thousandths: 0.25 sets 250, and 1.2 is clamped to 1000.
  bar_->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
}

void BackgroundProgress::end() {
  label_->hide();
  bar_->hide();
}

// isHidden reports the explicit hide, so a minimised window does not change the answer.
bool BackgroundProgress::shown() const { return !bar_->isHidden(); }

}  // namespace corvane
