#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"

#include "BrevixUI/Look/TextScale.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <algorithm>

using namespace SettingsFrame;

SettingsPane currentSettingsPane(const DefaultsStore& store)
{
    return SettingsPanes::fromRawValue(store.stringValue(DefaultsKeys::settingsPane).value_or(QString()))
        .value_or(SettingsPane::general);
}

SettingsFramePlan planSettingsFrame(const DefaultsStore& store, std::optional<SettingsPane> hovered)
{
    SettingsFramePlan plan;
    plan.current = currentSettingsPane(store);
    plan.font = TextScale::appFont(titleSize, Tokens::FontWeight::regular, false, store);
    plan.list = QRectF(0, 0, listWidth, height);
    plan.area = QRectF(listWidth, 0, width - listWidth, height);
    double y = listPaddingY;
    for (SettingsPane pane : SettingsPanes::all()) {
        SettingsPaneRowPlan row;
        row.pane = pane;
        row.rect = QRectF(listPaddingX, y, listWidth - 2 * listPaddingX, rowHeight);
        row.symbol = QRectF(row.rect.left() + rowPaddingX, y, symbolFrame, rowHeight);
        const double titleLeft = row.symbol.right() + labelSpacing;
        row.title = plan.font.elided(SettingsPanes::title(pane), Qt::ElideRight,
                                     std::max(0.0, row.rect.right() - rowPaddingX - titleLeft));
        row.titleBaseline = QPointF(titleLeft, y + (rowHeight - plan.font.height()) / 2 + plan.font.ascent());
        row.selected = pane == plan.current;
        row.hovered = hovered == pane;
        plan.rows.append(row);
        y += rowHeight + rowSpacing;
    }
    return plan;
}

std::optional<QColor> settingsRowFill(const SettingsPaneRowPlan& row, const ThemedColor& colors)
{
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
