#include "app/busy_state.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace corvane {

namespace {
constexpr int kEventIntervalMs = 50;
int busyDepth = 0;
}  // namespace

StatusProgress::StatusProgress(QStatusBar& statusBar)
    : label_(new QLabel(&statusBar)), bar_(new QProgressBar(&statusBar)) {
  bar_->setRange(0, 1000);
  bar_->setMaximumWidth(240);
  statusBar.addPermanentWidget(label_);
  statusBar.addPermanentWidget(bar_);
  label_->hide();
  bar_->hide();
  previous_ = progress().setSink(this);
}

StatusProgress::~StatusProgress() { progress().setSink(previous_); }

void StatusProgress::begin(std::string_view label) {
  label_->setText(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
  bar_->setRange(0, 1000);
  bar_->setValue(0);
  label_->show();
  bar_->show();
  keepAlive(true);
}

void StatusProgress::step(double fraction) {
  if (fraction < 0) {
    bar_->setRange(0, 0);  // busy, amount unknown
  } else {
    bar_->setRange(0, 1000);
    bar_->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
  }
  keepAlive(false);
}

void StatusProgress::end() {
  label_->hide();
  bar_->hide();
}

void StatusProgress::keepAlive(bool force) {
  if (!force && sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMs) return;
  sinceEvents_.start();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool InputBlocker::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

BusyScope::BusyScope(QWidget& view) : view_(view), viewWasUpdating_(view.updatesEnabled()) {
  ++busyDepth;
  view_.setUpdatesEnabled(false);
  qApp->installEventFilter(&blocker_);
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyScope::~BusyScope() {
  QApplication::restoreOverrideCursor();
  qApp->removeEventFilter(&blocker_);
  view_.setUpdatesEnabled(viewWasUpdating_);
  --busyDepth;
}

bool BusyScope::active() { return busyDepth > 0; }

}  // namespace corvane
