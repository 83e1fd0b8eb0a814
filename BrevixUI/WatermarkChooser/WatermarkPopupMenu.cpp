/*
 * Turns the rows into menu items in one pass, then looks for the title among them to settle the
 * selection.
 */
#include "BrevixUI/WatermarkChooser/WatermarkPopupMenu.h"

WatermarkPopupMenu WatermarkPopupMenu::make(const QList<WatermarkMenuRow>& rows, const QString& title)
{
    using Kind = WatermarkPopupItem::Kind;
    WatermarkPopupMenu menu;
    // Each case appends one item, in row order. The words for "None" and the new-watermark command
    // are fixed here, so the text of those rows is not used.
    for (const WatermarkMenuRow& row : rows) {
        switch (row.kind) {
        case WatermarkMenuRow::Kind::none:
            menu.items.append({Kind::pick, QStringLiteral("None"), std::nullopt, true});
            break;
        case WatermarkMenuRow::Kind::heading:
            menu.items.append({Kind::heading, row.text, std::nullopt, false});
            break;
        case WatermarkMenuRow::Kind::mark:
            menu.items.append({Kind::pick, row.text, row.id, true});
            break;
        case WatermarkMenuRow::Kind::newMark:
            menu.items.append({Kind::newMark, QStringLiteral("New watermark\u2026"), std::nullopt, true});
            break;
        case WatermarkMenuRow::Kind::separator:
            menu.items.append({Kind::separator, {}, std::nullopt, true});
            break;
        }
        if ((row.kind == WatermarkMenuRow::Kind::none || row.kind == WatermarkMenuRow::Kind::mark) && row.isPicked)
            menu.selected = int(menu.items.size()) - 1;
    }
    // The title selects the first item that carries it, else becomes an item of its own.
    for (int i = 0; i < menu.items.size(); ++i) {
        const WatermarkPopupItem& item = menu.items.at(i);
        if (item.kind != Kind::separator && item.text == title) {
            menu.selected = i;
            return menu;
        }
    }
    // With four items and a title none of them carries, the title becomes item 4 and is selected.
    // Both ways out set the selection, so the result has one even for an empty row list.
    menu.items.append({Kind::title, title, std::nullopt, true});
    menu.selected = int(menu.items.size()) - 1;
    return menu;
}
