#pragma once
// The main window's sizes from the screen's available area (the desktop's work area, without its
// panels). The window opens filling that area; its minimum is 1281 x 560, never more than the
// area itself, so that a small screen can still show the whole window.

#include <QSize>

#include <optional>

namespace MainWindowSize {

inline constexpr QSize minimum{1281, 560};
inline constexpr QSize withoutScreen{1281, 960};

// Each side the larger of the area's and the minimum's, held to the area; 1281 x 960 without a
// screen.
QSize defaultSize(const std::optional<QSize>& available);
// 1281 x 560, each side held to the area when there is one. Larger text widens the rail, and the
// minimum width with it (1401 at 200 %), so that the list keeps the room it has at 100 %.
QSize minimumSize(const std::optional<QSize>& available, double textPercent = 100);

}
