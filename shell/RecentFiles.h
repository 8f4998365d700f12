#pragma once
// The 30 most recently opened or saved files, most recent first, kept in the
// settings store (section "Recent Files") and written whole after every
// change. The first ten make the File menu's recent-files band.
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace tw {

struct RecentFile {
    QString fileName;  // the name with its extension
    QString filePath;  // the full path as it was given
    QString fileDate;  // "dd/mm/yyyy" of the last time it went to the top
    bool isEmpty() const { return fileName.isEmpty(); }
};

inline constexpr int kRecentFileCount = 30;
inline constexpr int kRecentMenuCount = 10;

// Entry n (1-based) is element n - 1. Filled entries come first.
using RecentFileTable = std::array<RecentFile, kRecentFileCount>;
RecentFileTable& recentFiles();

// Reads the 30 entries (missing keys read as empty), then buildRecentMenu.
void loadRecentFiles();
// Writes all 90 keys, empty ones included, then buildRecentMenu.
void saveRecentFiles();

// Puts path at the top with today's date and saves. An entry naming the same
// file (same canonical path, letter case counting) moves up instead of
// being repeated, taking the spelling just given; when that entry is
// already the first, nothing changes and nothing is written. With no such
// entry the 30th falls off.
void addRecentFile(const QString& path);

// One tool of the recent-files band "mnuRecentList".
struct RecentMenuTool {
    int entry = 0;     // 1..10
    QString name;      // "RECENT" & n
    QString caption;   // "&" & n & ": " & fileName
    int id = 0;        // the digits "30000" then n: 300001 .. 3000010
};
// The tools for the filled entries among 1 to 10, in order.
QList<RecentMenuTool> recentMenuTools();

// Tells the band's owner to rebuild it from recentMenuTools().
void buildRecentMenu();

// The first step of opening entry n (1..10): when no file is at its
// path, shows "File no longer exists!" and answers nothing (the entry
// stays). Otherwise lastFolder becomes the entry's path and the entry is
// answered; the document work then opens it (or asks the reload question)
// and calls addRecentFile after a successful load.
std::optional<RecentFile> recentFileToOpen(int n);

class RecentFilesNotifier : public QObject {
    Q_OBJECT
signals:
    // The list was read or written.
    void recentFilesChanged();
};

RecentFilesNotifier* recentFilesNotifier();

} // namespace tw
