#pragma once
// The "Console": a pane of the main window's bottom dock that shows every message of console() in
// order, errors in red. The algorithms' chatter (solver calls, iteration counts, stage ends) is
// shown only while its "verbose" switch is on; the switch is remembered between sessions. Each
// error is also announced (errorShown), for the status bar. While it is installed the pane is the
// console's sink, for any thread: a worker thread's messages are handed to the pane's thread and
// shown when it next handles events.

#include <QWidget>
#include <atomic>

#include "numerics/console.h"

class QCheckBox;
class QPlainTextEdit;

namespace corvane {

class ConsolePane : public QWidget, public ConsoleSink {
  Q_OBJECT

 public:
  explicit ConsolePane(QWidget* parent = nullptr);
  ~ConsolePane() override;

  // Becomes console()'s sink until destruction (the previous sink is restored then).
  void install();
  void write(ConsoleStream stream, std::string_view text) override;
  void writeChatter(std::string_view text) override;

  QPlainTextEdit& text() { return *text_; }
  QCheckBox& verboseSwitch() { return *verbose_; }
  bool verbose() const { return verboseOn_; }
  // The text shown so far.
  QString toPlainText() const;

 signals:
  // An error was shown; `message` is its first line.
  void errorShown(const QString& message);

 private:
  void appendMessage(ConsoleStream stream, const QString& text);
  void setVerbose(bool on);

  QPlainTextEdit* text_;
  QCheckBox* verbose_;
  std::atomic<bool> verboseOn_ = false;
  bool installed_ = false;
  ConsoleSink* previous_ = nullptr;
};

}  // namespace corvane
