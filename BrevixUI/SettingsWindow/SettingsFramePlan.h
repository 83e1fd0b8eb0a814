// The Settings window's frame, 760 × 580 whatever the text size: the pane list, 208 wide on
// "well", rows 30 high and 2 apart from 12 down, 8 in from either side; each row a 16-wide symbol
// frame 8 in, then the title 8 after it (13, scaled, shortened with "…" when it does not fit).
// The selected row is filled with the accent, its ink on-brand; a hovered one "controlRest".
// The pane area fills the rest, the pane padded 32 at the sides and 24 above and below. Pure.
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
inline constexpr double listWidth = 208;
inline constexpr double listPaddingX = 8;
inline constexpr double listPaddingY = 12;
inline constexpr double rowHeight = 30;
inline constexpr double rowSpacing = 2;
inline constexpr double rowPaddingX = 8;
inline constexpr double rowRadius = 8;
inline constexpr double symbolFrame = 16;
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

SettingsFramePlan planSettingsFrame(const DefaultsStore& store, std::optional<SettingsPane> hovered);

// A row's fill (none for a row neither selected nor hovered) and ink.
std::optional<QColor> settingsRowFill(const SettingsPaneRowPlan& row, const ThemedColor& colors);
QColor settingsRowInk(const SettingsPaneRowPlan& row, const ThemedColor& colors);
