/*
 * Keeps the recent-file list in QSettings as numbered entries, which each addition reads and
 * rewrites as a whole.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace corvane {

namespace {
constexpr const char* kGroup = "Recent File List";

// Stored names count from 1, so index 0 is "File1".
QString entryKey(int index) { return QString("File%1").arg(index + 1); }
}  // namespace

QStringList recentFiles() {
  QSettings settings;
  settings.beginGroup(kGroup);
  QStringList files;
  for (int i = 0; i < kRecentFileCount; ++i) {
    const QString file = settings.value(entryKey(i)).toString();
    // Empty slots are skipped, and the next addition closes the gap.
    if (!file.isEmpty()) files << file;
  }
  return files;
}

void addRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = recentFiles();
  files.removeAll(absolute);
  files.prepend(absolute);
  QSettings settings;
  settings.beginGroup(kGroup);
  // Visits each slot: a list of two files also removes File3 and File4.
  for (int i = 0; i < kRecentFileCount; ++i) {
    if (i < files.size())
      settings.setValue(entryKey(i), files[i]);
    else
      settings.remove(entryKey(i));
  }
}

}  // namespace corvane
