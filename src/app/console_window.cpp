/*
 * Shows console messages in a read-only text window that other threads may write to without
 * touching the widget. A write converts the text first, then appends it directly on the window's
 * own thread or queues the append there. Closing is governed by one flag, which
 * closeWithApplication raises before it asks for the close.
 */
#include "app/console_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QThread>

namespace corvane {

namespace {
constexpr int kScreenLines = 250;  // the scroll-back the console keeps
}

ConsoleWindow::ConsoleWindow() : QPlainTextEdit(nullptr) {
  setWindowTitle("Console");
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint);
  setAttribute(Qt::WA_QuitOnClose, false);  // the main window's close ends the application
  setReadOnly(true);
  // Past 250 * 40 = 10000 lines the document drops its oldest ones, so a long session cannot grow
  // it without limit.
  setMaximumBlockCount(kScreenLines * 40);
  setFont(QFont("Monospace", 9));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  resize(640, 300);
  // Near the bottom-right corner of the screen, as far as the window fits.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // On a 1920 x 1040 area at the origin, x is 1919 - 400 - 320 = 1199 and y is 1039 - 100 - 300
    // = 639. On a smaller screen max keeps the top-left corner visible.
    move(std::max(area.left(), area.right() - 400 - width() / 2), std::max(area.top(), area.bottom() - 100 - height()));
  }
}

ConsoleWindow::~ConsoleWindow() {
  if (installed_) console().setSink(previous_);
}

void ConsoleWindow::install() {
  // A second call would save this window as its own predecessor, and the destructor would then
  // restore the sink being destroyed.
  if (installed_) return;
  previous_ = console().setSink(this);
  installed_ = true;
}

void ConsoleWindow::write(ConsoleStream stream, std::string_view text) {
  // Makes an owned copy, because a queued append runs after the caller's buffer may be gone.
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (QThread::currentThread() == thread()) {
    appendMessage(stream, shown);
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, stream, shown] { appendMessage(stream, shown); }, Qt::QueuedConnection);
}

void ConsoleWindow::appendMessage(ConsoleStream stream, const QString& text) {
  QTextCharFormat format;
  format.setForeground(stream == ConsoleStream::Err ? QColor(Qt::red) : palette().color(QPalette::Text));
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // Inserted through a separate cursor, which leaves the user's selection alone; no line break is
  // added, so partial messages join up.
  cursor.insertText(text, format);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ConsoleWindow::closeWithApplication() {
  closing_ = true;
  close();
}

// The console lives as long as the application.
void ConsoleWindow::closeEvent(QCloseEvent* event) {
  if (closing_)
    event->accept();
  else
    event->ignore();
}

}  // namespace corvane
