// The Settings window's frame, 760 × 580 at 100 %: the pane list, 208 wide on "well", rows 30
// high and 2 apart from 12 down, 8 in from either side; each row a 16-wide symbol frame 8 in, then
// the title 8 after it (13, scaled). The selected row is filled with the accent, its ink on-brand;
// a hovered one "controlRest". The pane area fills the rest, 552 wide, the pane padded 32 at the
// sides and 24 above and below.
//
// Larger text: a row grows to its title's line with 6 to spare above and below, the symbol's frame
// to the symbol, and the list to its longest title, so "Files & destination" stays whole; the pane
// area keeps its 552 (its rows make room for larger text themselves, and a pane taller than the
// area scrolls). The window is as wide as the two and 580 × the scale high, held to the room the
// desktop leaves it (but never under 760 × 580); only a window held narrower than its list needs
// shortens titles with "…". Pure.
#pragma once

#include "BrevixUI/SettingsWindow/SettingsPane.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Theme/Theme.h"

#include <QList>
#include <QRectF>

#include <optional>

class DefaultsStore;

namespace SettingsFrame {
inline constexpr double width = 760;
inline constexpr double height = 580;
inline constexpr double listWidth = 208; // at least
inline constexpr double areaWidth = width - listWidth; // 552
inline constexpr double listPaddingX = 8;
inline constexpr double listPaddingY = 12;
inline constexpr double rowHeight = 30; // at least
inline constexpr double rowPaddingY = 6;
inline constexpr double rowSpacing = 2;
inline constexpr double rowPaddingX = 8;
inline constexpr double rowRadius = 8;
inline constexpr double symbolFrame = 16; // at least
inline constexpr double labelSpacing = 8;
inline constexpr double titleSize = 13;
inline constexpr double areaPaddingX = 32;
inline constexpr double areaPaddingY = 24;
}

struct SettingsPaneRowPlan
{
    SettingsPane pane = SettingsPane::general;
    QRectF rect;          // in the list's coordinates
    QRectF symbol;        // the 16-wide frame the symbol is centred in
    QString title;        // as shown
    QPointF titleBaseline;
    bool selected = false;
    bool hovered = false;
};

struct SettingsFramePlan
{
    SettingsPane current = SettingsPane::general;
    UIFont font{13};
    QList<SettingsPaneRowPlan> rows;
    QRectF list;
    QRectF area;
};

// The pane "settingsPane" names; General for anything else (which stays stored as it is).
SettingsPane currentSettingsPane(const DefaultsStore& store);

// The list's width that holds every title whole at the text size in use.
double settingsListWidth(const DefaultsStore& store);
// The window's size at the text size in use, within `room` when given.
QSize settingsWindowSize(const DefaultsStore& store, std::optional<QSize> room = std::nullopt);

// The list's rows for a list of `listSize` (the window's height) and the area beside it.
SettingsFramePlan planSettingsFrame(const DefaultsStore& store, std::optional<SettingsPane> hovered, QSizeF listSize);

// A row's fill (none for a row neither selected nor hovered) and ink.
std::optional<QColor> settingsRowFill(const SettingsPaneRowPlan& row, const ThemedColor& colors);
QColor settingsRowInk(const SettingsPaneRowPlan& row, const ThemedColor& colors);
