/*
 * Appends console messages to a read-only text box on the thread the pane lives in, whichever
 * thread wrote them. write() turns the bytes into a QString and either appends directly or queues
 * the append. Chatter must first pass an atomic flag, which the saved setting and the check box
 * both set through setVerbose(). install() and the destructor pair up around the previous sink.
 */
#include "app/console_pane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTextCharFormat>
#include <QThread>
#include <QVBoxLayout>

namespace corvane {

namespace {
constexpr int kScreenLines = 250;  // the scroll-back the console keeps
constexpr const char* kVerboseKey = "console/verbose";
}  // namespace

ConsolePane::ConsolePane(QWidget* parent)
    : QWidget(parent), text_(new QPlainTextEdit(this)), verbose_(new QCheckBox("verbose", this)) {
  setObjectName("Console");
  setWindowTitle("Console");
  text_->setReadOnly(true);
  // 250 * 40 keeps 10,000 lines; beyond that the oldest are dropped from the top.
  text_->setMaximumBlockCount(kScreenLines * 40);
  text_->setFont(QFont("Monospace", 9));
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFocusPolicy(Qt::ClickFocus);  // the view's keys stay with the view
  verbose_->setToolTip("Also show the algorithms' running commentary: solver calls, iterations, stages");
  verbose_->setFocusPolicy(Qt::NoFocus);
  // Applied before toggled is connected, so restoring the setting does not write it back.
  setVerbose(QSettings().value(kVerboseKey, false).toBool());
  connect(verbose_, &QCheckBox::toggled, this, [this](bool on) {
    setVerbose(on);
    QSettings().setValue(kVerboseKey, on);
  });

  auto* switches = new QHBoxLayout;
  switches->setContentsMargins(0, 0, 0, 0);
  switches->addStretch(1);
  switches->addWidget(verbose_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 2);
  layout->setSpacing(0);
  layout->addLayout(switches);
  layout->addWidget(text_);
}

ConsolePane::~ConsolePane() {
  // Without install(), previous_ is null and must not replace a sink this pane never took over.
  if (installed_) console().setSink(previous_);
}

void ConsolePane::install() {
  // A second pass would record this pane as its own predecessor, and the destructor would then
  // restore a dying object.
  if (installed_) return;
  previous_ = console().setSink(this);
  installed_ = true;
}

QString ConsolePane::toPlainText() const { return text_->toPlainText(); }

void ConsolePane::setVerbose(bool on) {
  verboseOn_ = on;
  // When toggled is what called, the box already agrees, so the signal does not go round again.
  if (verbose_->isChecked() != on) verbose_->setChecked(on);
}

void ConsolePane::write(ConsoleStream stream, std::string_view text) {
  // A copy of its own, because the queued call may run after the caller's buffer is gone.
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (QThread::currentThread() == thread()) {
    appendMessage(stream, shown);
    return;
  }
  // With the pane as context, Qt drops calls still queued when the pane is destroyed.
  QMetaObject::invokeMethod(
      this, [this, stream, shown] { appendMessage(stream, shown); }, Qt::QueuedConnection);
}

void ConsolePane::writeChatter(std::string_view text) {
  // Read on the writer's thread, hence the atomic; flipping the switch later does not affect
  // messages already passed on or skipped.
  if (verboseOn_) write(ConsoleStream::Out, text);
}

void ConsolePane::appendMessage(ConsoleStream stream, const QString& text) {
  QTextCharFormat format;
  format.setForeground(stream == ConsoleStream::Err ? QColor(Qt::red) : palette().color(QPalette::Text));
  QTextCursor cursor(text_->document());
  cursor.movePosition(QTextCursor::End);
  // No line break is added, so a message without one is continued by the next.
  cursor.insertText(text, format);
  text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
  if (stream == ConsoleStream::Err) {
    // Trimming comes first, so "\nbad mesh\ndetail\n" announces "bad mesh"; an error of blanks
    // alone announces nothing.
    const QString first = text.trimmed().section('\n', 0, 0);
    if (!first.isEmpty()) emit errorShown(first);
  }
}

}  // namespace corvane
