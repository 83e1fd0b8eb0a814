/*
 * Works out what the list's head shows and where, as plain values with no widget involved. plan()
 * takes the input and the caller's text measure, fills in the totals and the select-all box, then
 * walks columns() from left to right with one running x, so that a column starts where the one
 * before it ended. Inside a column the steps depend on their order: the sort state, then the
 * arrow, then the word, and last the label and boxes measured from them. No state is kept between
 * calls.
 */
#include "BrevixUI/QueueList/QueueListHeadPlan.h"

#include "BrevixCore/Batch/SavedPercent.h"
#include "BrevixCore/Text/Bytes.h"

namespace {

// The minus sign U+2212, not a hyphen; totals() puts it before the percentage, so 62 reads "−62%".
const QString minus(QChar(0x2212));

}

namespace QueueListHeads {

QList<std::pair<SortKey, QString>> columns()
{
    // This is the layout order too: plan() adds up the widths along the list, so moving an entry
    // moves its column and those after it.
    return {{SortKey::name, QStringLiteral("Name")},
            {SortKey::original, QStringLiteral("Original")},
            {SortKey::compressed, QStringLiteral("Compressed")},
            {SortKey::saved, QStringLiteral("Saved")},
            {SortKey::status, QStringLiteral("Status")}};
}

QueueColumns::FigureColumn sortedFigure(SortKey key)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a sort key is added.
    switch (key) {
    case SortKey::original:
        return QueueColumns::FigureColumn::original;
    case SortKey::compressed:
        return QueueColumns::FigureColumn::compressed;
    case SortKey::saved:
        return QueueColumns::FigureColumn::saved;
    case SortKey::added:
    case SortKey::name:
    case SortKey::status:
        break;
    }
    return QueueColumns::FigureColumn::none;
}

QueueListTotals totals(const BatchSnapshot& snapshot)
{
    const QString in = Bytes::shortText(snapshot.totalOriginalBytes());
    const QString out = Bytes::shortText(snapshot.totalResultBytes());
    // Tested first, so a batch with several outputs shows a count even when a percentage exists.
    // Five files from two finished pictures read "5 files" and "from 2 · … in → … out"; pictures
    // not finished are left out of the 2.
    if (snapshot.hasSeveralOutputs()) {
        int finished = 0;
        for (const BatchItem& item : snapshot.items)
            finished += item.isFinished() ? 1 : 0;
        return {QString::number(snapshot.outputCount()) + QStringLiteral(" files"),
                QStringLiteral("from %1 · %2 in → %3 out").arg(finished).arg(in, out)};
    }
    const std::optional<int> percent = snapshot.savedPercent();
    // Results larger than their originals together: the growth, never a count that hides it.
    if (const QString grown = growthText(snapshot.totalOriginalBytes(), snapshot.totalResultBytes()); !grown.isEmpty())
        return {grown, in + QStringLiteral(" → ") + out};
    // This tests whether a percentage exists, not whether it is zero: a percentage of 0 goes on to
    // the last return. Without one the figure stands alone, as "1 image" or "3 images".
    if (!percent) {
        const qsizetype count = snapshot.items.size();
        return {QString::number(count) + (count == 1 ? QStringLiteral(" image") : QStringLiteral(" images")), QString()};
    }
    return {minus + QString::number(*percent) + QStringLiteral("%"),
            Bytes::shortText(snapshot.savedBytes()) + QStringLiteral(" saved · ") + in + QStringLiteral(" → ") + out};
}

QueueListHeadPlan plan(const QueueListHeadInput& input, const std::function<double(const QString&)>& wordWidth)
{
    QueueListHeadPlan plan;
    plan.totals = totals(input.snapshot);
    plan.thumbColumn = RowDensities::measures(input.density).thumbColumn;

    // Both a known state and an action are needed. Otherwise the box stays unset, but its width is
    // still counted below, so the headings do not shift.
    if (input.allSelected && input.canToggleAll) {
        QueueListSelectBox box;
        if (*input.allSelected) {
            box.symbol = QStringLiteral("checkmark.square.fill");
            box.green = true;
        } else {
            // False says only that not every shown picture is ticked, so the plain square is kept
            // for a snapshot without pictures.
            box.symbol = input.snapshot.items.isEmpty() ? QStringLiteral("square") : QStringLiteral("minus.square");
        }
        box.accessibleLabel = *input.allSelected ? QStringLiteral("Deselect all") : QStringLiteral("Select all");
        plan.selectBox = box;
    }

    const double h = input.headingsHeight;
    const double fixed = QueueColumns::tickBox + plan.thumbColumn + input.figures.total() + input.statusWidth;
    double x = QueueColumns::tickBox + plan.thumbColumn;
    // The name column takes what the others leave: with 600 fixed, a width of 800 gives it 200. At
    // 500 it stops at 0 instead of turning negative, and the other columns keep their widths.
    const double nameWidth = std::max(0.0, input.width - fixed);
    for (const auto& [key, word] : columns()) {
        QueueListHeading heading;
        heading.key = key;
        heading.word = word;
        heading.leading = key == SortKey::name;
        const double width = key == SortKey::name         ? nameWidth
                             : key == SortKey::status     ? input.statusWidth
                             : key == SortKey::original   ? input.figures.original
                             : key == SortKey::compressed ? input.figures.compressed
                                                          : input.figures.saved;
        heading.column = QRectF(x, 0, width, h);
        x += width;
        // When the sort key is the order added, no heading matches and none is active.
        heading.active = input.canSort && input.sortKey == key;
        heading.inkToken = heading.active ? QStringLiteral("text1") : QStringLiteral("text3");
        if (input.canSort) {
            heading.arrow = !heading.active   ? QStringLiteral("arrow.up.arrow.down")
                            : input.sortReversed ? QStringLiteral("arrow.up")
                                                 : QStringLiteral("arrow.down");
            heading.arrowOpacity = heading.active ? 1 : 0.55;
        }
        heading.accessibleLabel = word;
        if (heading.active)
            heading.accessibleLabel += QStringLiteral(", sorted ") + SortKeys::directionLabel(key, input.sortReversed);
        heading.divider = !heading.leading;

        // The trailing headings stop 12 short of their edge with the arrow; without it 11.4, so
        // that the tracking after the last letter lines the word up with the figures below.
        const QString upper = word.toUpper();
        double drawnWord = wordWidth(upper);
        const double leadingPad = heading.leading ? QueueColumns::cellInset : 0;
        // These lambdas hold the heading by reference and read its arrow at each call. Dropping
        // the arrow therefore widens wordRoom() at once; values stored before that step would be
        // out of date.
        const auto trailingPadFor = [&heading] {
            return heading.leading ? 0
                   : heading.arrow ? QueueColumns::cellInset
                                   : QueueColumns::cellInset - QueueListHeadPlan::headingTracking;
        };
        const auto arrowWidthFor = [&heading, &input] {
            return heading.arrow ? QueueListHeadPlan::arrowSpacing + input.arrowFrame : 0.0;
        };
        // Kept clear of the divider at the column's leading edge, as the figure columns are.
        const double clear = heading.leading ? 0 : 8;
        const auto wordRoom = [&] { return heading.column.width() - clear - leadingPad - trailingPadFor() - arrowWidthFor(); };
        // In a trailing column 90 wide, with an arrow taking 14, the room is 90 − 8 − 12 − 14 =
        // 56. A word of 60 loses its arrow, the room becomes 90 − 8 − 11.4 = 70.6, and the word
        // stays whole. The active heading keeps its arrow and has its word cut instead.
        if (heading.arrow && !heading.active && drawnWord > wordRoom())
            heading.arrow.reset();
        heading.shownWord = upper;
        if (drawnWord > wordRoom()) {
            const QString ellipsis(QChar(0x2026));
            QString cut = upper;
            // One letter goes at a time and the ellipsis is measured with the rest, so "ORIGINAL"
            // is tried as "ORIGINA…", then "ORIGIN…". The loop ends at the latest with the
            // ellipsis alone.
            while (!cut.isEmpty() && wordWidth(cut + ellipsis) > wordRoom())
                cut.chop(1);
            // Not even the ellipsis fits: the heading shows nothing rather than reach the next.
            heading.shownWord = wordWidth(cut + ellipsis) <= wordRoom() ? cut + ellipsis : QString();
            drawnWord = heading.shownWord.isEmpty() ? 0 : wordWidth(heading.shownWord);
        }
        const double arrowWidth = arrowWidthFor();
        const double content = drawnWord + arrowWidth;
        const double trailingPad = trailingPadFor();
        // Padding alone can exceed a very narrow column, so the label is capped at the column's
        // width.
        const double labelWidth = std::min(heading.column.width(), leadingPad + content + trailingPad);
        heading.label = heading.leading ? QRectF(heading.column.left(), 0, labelWidth, h)
                                        : QRectF(heading.column.right() - labelWidth, 0, labelWidth, h);
        // Trailing headings are placed from the right edge inwards. With that edge at 500, no
        // arrow and a word of 60, the word starts at 500 − 11.4 − 60 = 428.6.
        const double wordX = heading.leading ? heading.label.left() + leadingPad
                                             : heading.label.right() - trailingPad - arrowWidth - drawnWord;
        heading.wordBox = QRectF(wordX, 0, drawnWord, h);
        if (heading.arrow)
            heading.arrowBox = QRectF(heading.wordBox.right() + QueueListHeadPlan::arrowSpacing, 0, input.arrowFrame, h);
        plan.headings.append(heading);
    }
    return plan;
}

}
