#pragma once
// The recovery project: while the design has unsaved changes, a copy of it is saved in the
// background to a folder of the user's application data (never beside the project), at most once
// per interval, so that a crash or a killed process loses little. The copy is captured on the user-
// interface thread while no edit is open and written by a worker thread; a note beside it keeps the
// project it belongs to. Saving or leaving the design on purpose removes it; what a session that did
// not end cleanly left is found at the next start. One running application holds the recovery
// folder (a lock file beside it); another one saves and offers nothing.

#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>

namespace corvane {

class Workbench;

// The recovery folder of the application: "recovery" in its writable application-data folder.
QString defaultRecoveryFolder();

class DesignRecovery : public QObject {
 public:
  static constexpr int kDefaultIntervalMs = 60 * 1000;

  // Takes the lock of `folder` (created when missing) and looks for what an earlier session left.
  // `workbench` must outlive the recovery.
  DesignRecovery(Workbench& workbench, const QString& folder);
  // Waits for the saves and removals under way.
  ~DesignRecovery() override;

  // Whether this application holds the recovery folder; without it nothing is saved or found.
  bool active() const { return active_; }
  // A recovery project an earlier session left (when this one started), the time it was saved and
  // the project it is a copy of ("" for a design that had none).
  bool found() const { return found_; }
  QDateTime savedAt() const { return savedAt_; }
  QString originalProject() const { return original_; }
  // The recovery project's file.
  QString projectFile() const;

  void setInterval(int milliseconds) { intervalMs_ = milliseconds; }
  // The project the design belongs to, noted with the next save.
  void setOriginalProject(const QString& path) { projectForNextSave_ = path; }
  // The design has changes to keep: a save follows, at most one per interval since the last.
  void designChanged();
  // The design needs no copy (saved, replaced or left): the recovery project is removed once the
  // save under way, if any, is done.
  void discard();
  // Waits until the saves and removals asked for so far are done.
  void waitForDone();
  // Saves finished so far (written or failed).
  int savesDone() const { return savesDone_.load(); }

 private:
  void saveWhenIdle();

  Workbench& workbench_;
  QString folder_;
  QLockFile lock_;
  bool active_ = false;
  bool found_ = false;
  QDateTime savedAt_;
  QString original_;
  QString projectForNextSave_;
  int intervalMs_ = kDefaultIntervalMs;
  bool wanted_ = false;  // changes not yet handed to the worker
  QTimer timer_;
  QElapsedTimer sinceSave_;
  QThreadPool worker_;  // one thread: saves and removals run in the order they were asked for
  std::atomic<int> saving_{0};
  std::atomic<int> savesDone_{0};
};

}  // namespace corvane
