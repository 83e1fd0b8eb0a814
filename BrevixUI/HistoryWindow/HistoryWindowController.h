// Opens the History window: each request closes the window opened before and makes a new one
// from the history as stored at that moment, so at most one is open and it never shows a stale
// list. Titled "History", a fixed 520 x 560, closable and minimisable, centred where the desktop
// allows. Its theme is read once, when it opens ("useSystemAccent", "accent"); the scheme follows
// the desktop while it is open. A window closed by its button is kept until the next request or a
// clear. Removing a row rewrites the stored history without it; "Clear History" removes the
// stored history and closes the window. Main thread.
#pragma once

#include <QColor>

#include <optional>

class DefaultsStore;
class HistoryWindow;
class QWidget;

namespace HistoryWindowController {

inline constexpr const char* windowTitle = "History";

// `store` holds "sessionHistory" and must outlive the window; `systemAccent` is the desktop's
// accent (none when it offers none).
void show(DefaultsStore& store, std::optional<QColor> systemAccent = std::nullopt);

// The window last opened, until a clear or the next show; none before the first.
QWidget* window();
HistoryWindow* view();

}
