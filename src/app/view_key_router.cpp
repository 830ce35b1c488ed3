#include "app/view_key_router.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include "app/event_translation.h"

namespace corvane {

namespace {

bool takesText(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QKeySequenceEdit*>(widget))
    return true;
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  return false;
}

bool takesArrows(const QWidget* widget) {
  return takesText(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
         qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTabBar*>(widget) ||
         qobject_cast<const QComboBox*>(widget);
}

bool isArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool isModifier(int key) { return key == Qt::Key_Shift || key == Qt::Key_Control; }

// Whether `widget` lies in `window` itself (a floating dock is a window of its own).
bool inWindow(const QWidget* widget, const QWidget& window) { return widget && widget->window() == &window; }

}  // namespace

ViewKeyRouter::ViewKeyRouter(QWidget& window, QWidget& view) : window_(window), view_(view) {
  qApp->installEventFilter(this);
}

ViewKeyRouter::~ViewKeyRouter() { qApp->removeEventFilter(this); }

bool ViewKeyRouter::leavesKeyToView(const QWidget* focus, int key) {
  if (virtualKey(key) == 0) return false;
  if (takesText(focus)) return false;
  if (isArrow(key)) return !takesArrows(focus);
  return true;
}

bool ViewKeyRouter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* receiver = qobject_cast<QWidget*>(watched);
  if (!receiver || receiver == &view_ || !inWindow(receiver, window_)) return false;
  // Only the first receiver: an ignored key travels on to the parents, which must not pass it twice.
  QWidget* focus = window_.focusWidget();
  if (receiver != (focus ? focus : &window_) || focus == &view_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+C and the like belong to the focused widget (copying from the console).
  if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
  if ((key->modifiers() & Qt::ControlModifier) && !isModifier(key->key())) return false;
  if (!leavesKeyToView(focus, key->key())) return false;
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
  QCoreApplication::sendEvent(&view_, &copy);
  if (isModifier(key->key())) return false;  // the focused widget sees Ctrl and Shift too
  return copy.isAccepted();
}

}  // namespace corvane
