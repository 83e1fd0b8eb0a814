// The "Files & destination" pane: where copies are saved ("Save to": ask each time or one fixed
// folder, chosen here or taken from the recent save folders), how dropped folders are walked, and
// how new files are named. Every control reads and writes plain preferences; the naming keys
// reach the batch when the Settings window closes, not before.
//
// Folder names and paths come from disk and from a stored list the user may have edited: they are
// shown as plain text on one line, cut in the middle to fit the row, "&" shown as written. The
// pure parts (what the rows say, how a picked naming style moves the affix, how a folder is
// stored) are free functions so that they can be checked without a window. Main thread.
#pragma once

#include "BrevixUI/Preferences/RecentDestinations.h"

#include <QString>

#include <optional>

class DefaultsStore;
class PrefsPane;
class SettingsWindow;

namespace FilesPane {

inline constexpr double folderNameSize = 13;
inline constexpr double controlSpacing = 8;
inline constexpr double affixWidth = 120;
inline const QString noFolderHelp = QStringLiteral("No folder chosen yet. The app will ask once");

// A folder's name: the last component of its path, taken as a folder (a trailing separator does
// not count); the path itself when it has no component, as "/".
QString folderName(const QString& path);

// What the "Folder" row shows for the stored path: the name (empty with no path), the button's
// title and the help, which is the full path or, with no path, that the app will ask once.
struct FolderRowPlan
{
    QString name;
    QString button;
    QString help;
};
FolderRowPlan folderRow(const QString& storedPath);

// The affix to store when "naming" goes from `storedNaming` to `picked`: none (leave "suffix"
// alone) unless both are naming styles; an empty affix, or the old style's default, becomes the
// new style's default; any other affix stays.
std::optional<QString> affixAfter(const QString& storedNaming, const QString& picked, const QString& affix);
// The write of the "New files" control: the affix first (as above), then "naming".
void setNaming(DefaultsStore& store, const QString& picked);

// Makes `path` the fixed save folder: its path, its bookmark (removed when none can be made),
// then the mode "fixed".
void storeFixedFolder(DefaultsStore& store, const QString& path);
// Where a recent entry leads now: its bookmark (renewed in the stored list when stale), else its
// path when something is still there; none otherwise.
std::optional<QString> resolve(DefaultsStore& store, const RecentDestinations::Entry& entry);
// Makes the entry the fixed folder, with access held around the write; the recent list keeps its
// order. Says whether the entry still led somewhere.
bool useRecentFolder(DefaultsStore& store, const RecentDestinations::Entry& entry);

// Fills the pane with its three groups, over the window's store and recent folders.
void fill(SettingsWindow& window, PrefsPane& pane);

} // namespace FilesPane
