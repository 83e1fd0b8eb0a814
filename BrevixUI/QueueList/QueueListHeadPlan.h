// What the list's head shows and where: the totals line, the headings lined up with the rows'
// columns, each heading's ink, arrow and spoken words, and the select-all box. Pure: the widget
// (QueueListHead) paints it and places one button per heading and the box.
#pragma once

#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixUI/AppModel/SortKey.h"
#include "BrevixUI/QueueRow/RowDensity.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

struct QueueListTotals
{
    QString figure;  // "−62%", "3 images", "5 files"
    QString summary; // empty when the figure stands alone
};

struct QueueListHeading
{
    SortKey key = SortKey::name;
    QString word;      // "Original": spoken; drawn in upper case
    QString shownWord; // the upper-case word as drawn: shortened with "…" in a column too narrow
    bool leading = false;
    QRectF column;     // the heading's whole column in the headings row
    QRectF label;      // the padded label: the button when sorting is offered
    QRectF wordBox;    // where the upper-case word is drawn (its advance across the row's height)
    QRectF arrowBox;   // the sort arrow's frame; empty without sorting
    bool active = false;
    QString inkToken;  // "text1" when active, else the muted "text3"
    std::optional<QString> arrow; // none without sorting, or where a column too narrow drops it
    double arrowOpacity = 1;
    QString accessibleLabel; // "Name, sorted A to Z"
    bool divider = false;    // the 1 x 12 rule over its leading edge
};

struct QueueListSelectBox
{
    QString symbol;  // "checkmark.square.fill", "minus.square" or "square"
    bool green = false;
    QString accessibleLabel; // "Select all" / "Deselect all"
};

struct QueueListHeadPlan
{
    static constexpr double headingsHeight = 26;
    static constexpr double belowHeadings = 8;
    static constexpr double belowTotals = 16;
    static constexpr double headingFont = QueueColumns::headingSize;
    static constexpr double headingTracking = QueueColumns::headingTracking;
    static constexpr double arrowFont = 9;
    static constexpr double arrowSpacing = QueueColumns::arrowSpacing;
    static constexpr double dividerHeight = 12;

    QueueListTotals totals;
    double thumbColumn = 0;
    QList<QueueListHeading> headings;
    std::optional<QueueListSelectBox> selectBox; // none: the cell stays empty
};

struct QueueListHeadInput
{
    const BatchSnapshot& snapshot;
    std::optional<bool> allSelected;
    bool canToggleAll = false;
    RowDensity density = RowDensity::compact;
    SortKey sortKey = SortKey::added;
    bool sortReversed = false;
    bool canSort = false;
    double width = 0;       // of the headings row
    double statusWidth = 116;
    QueueColumns::FigureColumns figures{}; // Original, Compressed and Saved
    double arrowFrame = QueueColumns::arrowFrame;
    double headingsHeight = QueueListHeadPlan::headingsHeight; // grown with the text past 100 %
};

namespace QueueListHeads {

QueueListTotals totals(const BatchSnapshot& snapshot);
// The headings laid out across `width`; `wordWidth` measures a heading's upper-case word as drawn.
// A heading never reaches past its column: in a column too narrow for its word and arrow, the
// arrow of a heading that does not sort the list goes first, then the word is shortened.
QueueListHeadPlan plan(const QueueListHeadInput& input, const std::function<double(const QString&)>& wordWidth);
// "Name", "Original", ... for the five sortable columns, left to right.
QList<std::pair<SortKey, QString>> columns();
// The figure column a key sorts by (none for the name, the status and the order added): the head
// and the rows fit their columns with it alike.
QueueColumns::FigureColumn sortedFigure(SortKey key);

}
