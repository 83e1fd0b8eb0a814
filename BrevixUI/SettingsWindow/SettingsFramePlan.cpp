/*
 * Computes the Settings window's geometry and row colours from the store, without touching a
 * widget. Every measure starts from the title font at the current text size: it sets the row
 * height, the symbol frame and the list width, which in turn sets the window width.
 * planSettingsFrame then lays the rows out for whatever list size it is given, using the same
 * paddings as settingsListWidth, so the two must change together.
 */
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"

#include "BrevixUI/Look/TextScale.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <algorithm>
#include <cmath>

using namespace SettingsFrame;

SettingsPane currentSettingsPane(const DefaultsStore& store)
{
    return SettingsPanes::fromRawValue(store.stringValue(DefaultsKeys::settingsPane).value_or(QString()))
        .value_or(SettingsPane::general);
}

namespace {

UIFont titleFont(const DefaultsStore& store)
{
    return TextScale::appFont(titleSize, Tokens::FontWeight::regular, false, store);
}

double rowHeightFor(const UIFont& font)
{
    // A font 16 high needs 16 + 12 = 28 and keeps the minimum of 30; one 22 high gives 34.
    return std::max(rowHeight, std::ceil(font.height()) + 2 * rowPaddingY);
}

// The symbol is drawn at the title's size, centred in its frame.
double symbolFrameFor(const UIFont& font)
{
    return std::max(symbolFrame, std::ceil(font.pixelSize()) + 3);
}

}

double settingsListWidth(const DefaultsStore& store)
{
    const UIFont font = titleFont(store);
    double widest = 0;
    for (SettingsPane pane : SettingsPanes::all())
        widest = std::max(widest, font.inkWidth(SettingsPanes::title(pane)));
    // With a 16-wide symbol frame the fixed part is 2 * (8 + 8) + 16 + 8 = 56, so titles up to 152
    // wide fit the minimum list of 208.
    const double needed = 2 * (listPaddingX + rowPaddingX) + symbolFrameFor(font) + labelSpacing + widest;
    return std::max(listWidth, std::ceil(needed));
}

QSize settingsWindowSize(const DefaultsStore& store, std::optional<QSize> room)
{
    const double scale = TextScale::factor(store);
    QSize size(int(settingsListWidth(store) + areaWidth), int(std::ceil(height * scale)));
    if (room)
        size = size.boundedTo(*room);
    // Applied after the room, so the minimum wins: a room of 700 × 500 still gives 760 × 580.
    return size.expandedTo(QSize(int(width), int(height)));
}

SettingsFramePlan planSettingsFrame(const DefaultsStore& store, std::optional<SettingsPane> hovered, QSizeF listSize)
{
    SettingsFramePlan plan;
    plan.current = currentSettingsPane(store);
    plan.font = titleFont(store);
    plan.list = QRectF(QPointF(0, 0), listSize);
    plan.area = QRectF(listSize.width(), 0, areaWidth, listSize.height());
    const double rowTall = rowHeightFor(plan.font);
    const double symbolWide = symbolFrameFor(plan.font);
    double y = listPaddingY;
    for (SettingsPane pane : SettingsPanes::all()) {
        SettingsPaneRowPlan row;
        row.pane = pane;
        row.rect = QRectF(listPaddingX, y, std::max(0.0, listSize.width() - 2 * listPaddingX), rowTall);
        row.symbol = QRectF(row.rect.left() + rowPaddingX, y, symbolWide, rowTall);
        const double titleLeft = row.symbol.right() + labelSpacing;
        const QString title = SettingsPanes::title(pane);
        // A very narrow list would make this negative; it stops at 0 before being used as the
        // eliding width.
        const double room = std::max(0.0, row.rect.right() - rowPaddingX - titleLeft);
        row.title = plan.font.inkWidth(title) <= room ? title : plan.font.elided(title, Qt::ElideRight, room);
        // Centres the line in the row, then drops by the ascent to reach the baseline: a 16-high
        // font in a 30-high row starts 7 below the row's top.
        row.titleBaseline = QPointF(titleLeft, y + (rowTall - plan.font.height()) / 2 + plan.font.ascent());
        row.selected = pane == plan.current;
        row.hovered = hovered == pane;
        plan.rows.append(row);
        y += rowTall + rowSpacing;
    }
    return plan;
}

std::optional<QColor> settingsRowFill(const SettingsPaneRowPlan& row, const ThemedColor& colors)
{
    // Tested before hover, so a selected row under the pointer keeps the brand fill that its ink
    // is chosen for.
    if (row.selected)
        return colors.brand();
    if (row.hovered)
        return colors(QStringLiteral("controlRest"));
    return std::nullopt;
}

QColor settingsRowInk(const SettingsPaneRowPlan& row, const ThemedColor& colors)
{
    return row.selected ? colors.onBrand() : colors(QStringLiteral("text1"));
}
