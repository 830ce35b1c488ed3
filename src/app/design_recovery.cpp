/*
 * Keeps a background copy of the design in three stages: a change marks a save as wanted and arms
 * the timer, the timeout captures the design once nothing is being edited, and a single worker
 * thread writes it. Removals go through the same worker queue, so one requested during a save runs
 * after it. The worker shares just the atomic counters with the user-interface thread. Without the
 * lock taken in the constructor, no save is scheduled and nothing in the folder is removed.
 */
#include "app/design_recovery.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/busy_state.h"
#include "files/project_file.h"
#include "model/design_snapshot.h"
#include "model/workbench.h"
#include "numerics/console.h"
#include "numerics/staged_file.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProjectName = "recovery.xml";
constexpr const char* kOriginNote = "original-project.txt";
// While an edit is open, a command runs or the last save is still being written, a due save waits
// this long before it looks again.
constexpr int kRetryMs = 250;

fs::path pathOf(const QString& path) { return fs::path(path.toStdString()); }

std::string readNote(const fs::path& file) {
  // A missing note reads as an empty string, the same as a design that had no project.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

QString defaultRecoveryFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery";
}

DesignRecovery::DesignRecovery(Workbench& workbench, const QString& folder)
    : workbench_(workbench), folder_(QDir::cleanPath(folder)), lock_(folder_ + ".lock") {
  worker_.setMaxThreadCount(1);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &DesignRecovery::saveWhenIdle);
  // The lock file lies beside the folder, so the parent must exist before tryLock; the folder
  // itself is created by the first save.
  QDir().mkpath(QFileInfo(folder_).absolutePath());
  lock_.setStaleLockTime(0);  // a lock is stale only when its process is gone
  active_ = lock_.tryLock(0);
  if (!active_) {
    console().outf("recovery: %s is kept by another running Corvane; this one saves no recovery copy\n",
                   folder_.toUtf8().constData());
    return;
  }
  const QFileInfo project(projectFile());
  // Judged by the project file, which is written after the note: a first save killed between the
  // two counts as nothing found.
  found_ = project.exists();
  if (found_) {
    savedAt_ = project.lastModified();
    original_ = QString::fromStdString(readNote(pathOf(folder_) / kOriginNote)).trimmed();
  } else {
    std::error_code ignored;
    fs::remove_all(pathOf(folder_), ignored);  // what a save killed before it finished left
  }
}

DesignRecovery::~DesignRecovery() {
  timer_.stop();
  // Queued saves use this object's counters, so they must finish before the members go. A save
  // still waiting for the timer is dropped.
  worker_.waitForDone();
}

QString DesignRecovery::projectFile() const { return folder_ + "/" + kProjectName; }

void DesignRecovery::designChanged() {
  if (!active_) return;
  wanted_ = true;
  // A running timer is not restarted, so a steady stream of changes cannot keep postponing the
  // save.
  if (timer_.isActive()) return;
  const qint64 sinceLast = sinceSave_.isValid() ? sinceSave_.elapsed() : intervalMs_;
  // If the last save started 20 s ago and the interval is 60 s, this waits 40 s. Before the first
  // save the wait is 0.
  timer_.start(static_cast<int>(std::max<qint64>(0, intervalMs_ - sinceLast)));
}

void DesignRecovery::saveWhenIdle() {
  if (!wanted_) return;
  if (workbench_.history.editing() || BusyScope::active() || saving_.load() > 0) {
    timer_.start(kRetryMs);
    return;
  }
  // Cleared before the capture, so a later change asks for a save of its own.
  wanted_ = false;
  sinceSave_.start();
  ++saving_;
  const fs::path folder = pathOf(folder_);
  const std::string original = projectForNextSave_.toStdString();
  // The design is captured here, on the calling thread; the worker never reads the workbench.
  worker_.start([this, folder, original, design = captureDesign(*workbench_.scene, workbench_.sheetParams)] {
    std::string failure;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    if (!writeTextFile((folder / kOriginNote).string(), original + "\n", failure))
      console().errf("recovery: %s\n", failure.c_str());
    else
      saveDesign(design, (folder / kProjectName).string());
    ++savesDone_;
    --saving_;
  });
}

void DesignRecovery::discard() {
  wanted_ = false;
  timer_.stop();
  // Without the lock the folder belongs to another process and must not be removed.
  if (!active_) return;
  const fs::path folder = pathOf(folder_);
  worker_.start([folder] {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  });
}

void DesignRecovery::waitForDone() { worker_.waitForDone(); }

}  // namespace corvane
