/*
 * Keeps the window alive while a long command holds the user-interface thread. The work itself
 * drives the progress display: begin, step and cancelled may each run the event loop from inside
 * the call, so slots and event filters execute in the middle of the work. A shared count of busy
 * scopes decides whether that loop also delivers user input. Cancelling merely sets a flag, which
 * the work reads back when it asks.
 */
#include "app/busy_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

namespace corvane {

namespace {
constexpr int kEventIntervalMs = 50;
constexpr const char* kWorksWhileBusy = "corvaneWorksWhileBusy";
// A count rather than a flag, so active() stays true until the outermost of nested scopes ends. It
// is a plain int, so scopes belong on the user-interface thread.
int busyDepth = 0;
}  // namespace

void markWorksWhileBusy(QWidget& widget) { widget.setProperty(kWorksWhileBusy, true); }

StatusProgress::StatusProgress(QStatusBar& statusBar)
    : label_(new QLabel(&statusBar)), bar_(new QProgressBar(&statusBar)), cancel_(new QToolButton(&statusBar)) {
  bar_->setRange(0, 1000);
  bar_->setMaximumWidth(240);
  cancel_->setText("Cancel");
  cancel_->setToolTip("Stop the work in progress (Esc)");
  markWorksWhileBusy(*cancel_);
  QObject::connect(cancel_, &QToolButton::clicked, cancel_, [this] { cancelled_ = true; });
  statusBar.addPermanentWidget(label_);
  statusBar.addPermanentWidget(bar_);
  statusBar.addPermanentWidget(cancel_);
  label_->hide();
  bar_->hide();
  cancel_->hide();
  // The replaced sink is put back by the destructor, so objects that take over the sink must be
  // destroyed in reverse order of construction.
  previous_ = progress().setSink(this);
}

StatusProgress::~StatusProgress() {
  qApp->removeEventFilter(this);
  progress().setSink(previous_);
}

bool StatusProgress::eventFilter(QObject*, QEvent* event) {
  if (!working_ || event->type() != QEvent::KeyPress) return false;
  if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
  cancelled_ = true;
  // Consumes the key, so Escape does not also act on the widget that has the focus.
  return true;
}

void StatusProgress::begin(std::string_view label) {
  label_->setText(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
  bar_->setRange(0, 1000);
  bar_->setValue(0);
  // Both flags are set before keepAlive, whose event processing may already bring a cancel
  // request; a later reset would lose it.
  cancelled_ = false;
  working_ = true;
  // Installed last, so it sees Escape before a busy scope's blocker swallows it.
  qApp->installEventFilter(this);
  label_->show();
  bar_->show();
  cancel_->show();
  keepAlive(true);
}

void StatusProgress::step(double fraction) {
  if (fraction < 0) {
    bar_->setRange(0, 0);  // busy, amount unknown
  } else {
    bar_->setRange(0, 1000);
    // A fraction of 0.375 gives 375 of 1000, and 1.2 is clamped to 1000.
    bar_->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
  }
  keepAlive(false);
}

bool StatusProgress::cancelled() {
  // Once cancelled, no more events are run from here, and the answer stays true after end() until
  // the next begin().
  if (working_ && !cancelled_) keepAlive(false);
  return cancelled_;
}

void StatusProgress::end() {
  qApp->removeEventFilter(this);
  working_ = false;
  label_->hide();
  bar_->hide();
  cancel_->hide();
}

void StatusProgress::keepAlive(bool force) {
  if (!force && sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMs) return;
  // Restarted before the events run, so a step reported by one of their handlers within 50 ms
  // returns early instead of nesting another loop.
  sinceEvents_.start();
  // Input reaches the window only while a busy scope filters it down to the cancel button.
  QCoreApplication::processEvents(BusyScope::active() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // An unmarked object has no such property; the invalid variant reads as false and the event
      // is swallowed.
      return !watched->property(kWorksWhileBusy).toBool();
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
  // An inner scope finds updates already off and leaves them off; the outermost one restores the
  // original setting.
  view_.setUpdatesEnabled(viewWasUpdating_);
  --busyDepth;
}

bool BusyScope::active() { return busyDepth > 0; }

}  // namespace corvane
