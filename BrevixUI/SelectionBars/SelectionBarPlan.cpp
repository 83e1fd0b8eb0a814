/*
 * Turns the selection's counts and the host's options into a row of items, gives them frames, and
 * folds buttons away when the row is too wide. items builds the row without positions, layout
 * measures it and writes the frames in place, and fit runs layout on the whole row and then again
 * after each button it takes out. No state is kept between calls, so the same values, fonts and
 * room give the same plan.
 */
#include "BrevixUI/SelectionBars/SelectionBarPlan.h"

#include <algorithm>
#include <cmath>

namespace SelectionBars {

QString countText(qint64 count)
{
    return QStringLiteral("%1 selected").arg(count);
}

QString saveCaption(qint64 savableCount)
{
    return QStringLiteral("Save %1").arg(savableCount);
}

QString revealCaption()
{
    return QStringLiteral("Show in File Manager");
}

QList<SelectionBarItem> items(const SelectionBarValues& values)
{
    using P = SelectionBarPart;
    QList<SelectionBarItem> row;
    // The braces fill part, caption, prominent, enabled and frame in that order; the frame stays
    // empty until layout sets it.
    row.append({P::count, countText(values.count), false, true, {}});
    row.append({P::divider, QString(), false, true, {}});
    if (values.offersSelectAll) {
        row.append({P::selectAll, values.isAllSelected ? QStringLiteral("Deselect all") : QStringLiteral("Select all"),
                    false, true, {}});
        row.append({P::divider, QString(), false, true, {}});
    }
    if (values.offersRename)
        row.append({P::rename, QStringLiteral("Rename…"), true, true, {}});
    // Save is prominent only when Rename is not in the row, which keeps the prominent buttons to
    // one. With nothing to save it is disabled but keeps its place.
    SelectionBarItem save{P::save, saveCaption(values.savableCount), !values.offersRename, values.savableCount != 0, {}};
    row.append(save);
    row.append({P::remove, QStringLiteral("Remove"), false, true, {}});
    row.append({P::reveal, revealCaption(), false, true, {}});
    row.append({P::divider, QString(), false, true, {}});
    row.append({P::deselect, QStringLiteral("Deselect"), false, true, {}});
    return row;
}

QSizeF layout(QList<SelectionBarItem>& items, const SelectionBarFonts& fonts)
{
    // Measures one item on its own. Text is rounded up before the padding is added, as in
    // SelectionBarButton::sizeHint, so the planned width agrees with the button's own when the
    // fonts are the same.
    const auto size = [&](const SelectionBarItem& item) -> QSizeF {
        switch (item.part) {
        case SelectionBarPart::count:
            return {std::ceil(fonts.count.advance(item.caption)) + 2 * countPadding, std::ceil(fonts.count.height())};
        case SelectionBarPart::divider:
            return {dividerWidth + 2 * dividerPadding, dividerHeight};
        case SelectionBarPart::more:
            return {std::ceil(fonts.plain.advance(item.caption)) + menuIndicatorGap + std::ceil(fonts.menuIndicator)
                        + 2 * buttonPaddingX,
                    std::ceil(fonts.plain.height()) + 2 * buttonPaddingY};
        default: {
            const UIFont& font = item.prominent ? fonts.prominent : fonts.plain;
            return {std::ceil(font.advance(item.caption)) + 2 * buttonPaddingX,
                    std::ceil(font.height()) + 2 * buttonPaddingY};
        }
        }
    };
    double x = 0;
    double height = 0;
    // All sizes are gathered first, because centring an item needs the height of the tallest one.
    QList<QSizeF> sizes;
    for (const SelectionBarItem& item : std::as_const(items)) {
        sizes.append(size(item));
        height = std::max(height, sizes.last().height());
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The gap goes before each item but the first, so the returned width has none at its end:
        // items 53 and 5 wide start at 0 and 55 and make a row of 60.
        if (i > 0)
            x += spacing;
        const QSizeF s = sizes[i];
        // In a row 24 high, a divider of 16 starts at y = 4.
        items[i].frame = QRectF(x, (height - s.height()) / 2, s.width(), s.height());
        x += s.width();
    }
    return {x, height};
}

namespace {

bool isButton(SelectionBarPart part)
{
    // More is left out because fit adds it itself and must not fold it.
    return part != SelectionBarPart::count && part != SelectionBarPart::divider && part != SelectionBarPart::more;
}

// The items without the folded buttons; a divider stays only between two parts that stay.
QList<SelectionBarItem> kept(const QList<SelectionBarItem>& items, const QList<SelectionBarPart>& folded)
{
    QList<SelectionBarItem> row;
    for (const SelectionBarItem& item : items) {
        if (folded.contains(item.part))
            continue;
        // Tests the row built so far, so folding Select all from "count, divider, Select all,
        // divider, Save" leaves a single divider between the count and Save.
        if (item.part == SelectionBarPart::divider && (row.isEmpty() || row.last().part == SelectionBarPart::divider))
            continue;
        row.append(item);
    }
    while (!row.isEmpty() && row.last().part == SelectionBarPart::divider)
        row.removeLast();
    return row;
}

}

SelectionBarFit fit(const QList<SelectionBarItem>& items, const SelectionBarFonts& fonts, double room)
{
    SelectionBarFit result;
    result.row = items;
    // layout writes into the copy in result.row; the caller's items keep their own frames.
    result.size = layout(result.row, fonts);
    if (result.size.width() <= room)
        return result;
    // Buttons leave the row from its trailing end, except that Save stays while Select all can
    // go (it acts on the selection the bar is for); the prominent one goes last of all.
    QList<SelectionBarPart> order;
    for (const SelectionBarPart part : {SelectionBarPart::deselect, SelectionBarPart::reveal, SelectionBarPart::remove,
                                        SelectionBarPart::selectAll, SelectionBarPart::save, SelectionBarPart::rename})
        for (const SelectionBarItem& item : items)
            if (item.part == part && !item.prominent)
                order.append(part);
    // With Rename in the row, Save was already queued by the loop above and Rename comes last.
    // Without it, the loop above skipped Save as prominent, and Save is added here.
    for (const SelectionBarItem& item : items)
        if (isButton(item.part) && item.prominent)
            order.append(item.part);
    QList<SelectionBarPart> folded;
    // Each round filters the full row again, so the dividers are judged afresh, and then measures
    // it with More included. If the order runs out first, the last row is returned even though it
    // is wider than the room.
    for (const SelectionBarPart part : order) {
        folded.append(part);
        result.row = kept(items, folded);
        result.row.append({SelectionBarPart::more, QString::fromLatin1(moreCaption), false, true, {}});
        result.size = layout(result.row, fonts);
        if (result.size.width() <= room)
            break;
    }
    // Walks the items, not the folding order, so the menu reads like the row: Deselect folds
    // before Show in File Manager but is listed after it.
    for (const SelectionBarItem& item : items)
        if (folded.contains(item.part))
            result.folded.append(item);
    return result;
}

}
