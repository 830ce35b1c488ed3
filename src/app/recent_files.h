#pragma once
// The recent-file list of the File menu: the last four projects loaded or saved, newest first,
// kept in the platform's per-user settings of the application.

#include <QStringList>

namespace corvane {

inline constexpr int kRecentFileCount = 4;

// The stored list, newest first, at most kRecentFileCount entries.
QStringList recentFiles();
// Puts `path` (made absolute) first, dropping an older copy and anything past the fourth entry.
void addRecentFile(const QString& path);

}  // namespace corvane
