// What the selection bar shows, left to right, and where: the count, dividers and text buttons
// in one row, 2 apart and centred on one line. At most one button is prominent: Rename when the
// host offers renaming, else Save. Save with nothing to save is disabled and drawn at 0.4.
// Where the host's room is narrower than the row, buttons leave it from its trailing end for a
// "More" menu button that ends the row (see fit). Pure: the painter and the tests read the same
// plan.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QList>
#include <QRectF>
#include <QString>

struct SelectionBarValues
{
    qint64 count = 0;
    qint64 savableCount = 0;
    bool isAllSelected = false;
    bool offersSelectAll = true;
    bool offersRename = true;
};

enum class SelectionBarPart { count, divider, selectAll, rename, save, remove, reveal, deselect, more };

struct SelectionBarItem
{
    SelectionBarPart part;
    QString caption;    // empty for a divider
    bool prominent = false;
    bool enabled = true;
    QRectF frame;       // filled by layoutSelectionBar
};

struct SelectionBarFonts
{
    UIFont count;       // 13 semibold, equal-width digits
    UIFont plain;       // 13 medium
    UIFont prominent;   // 13 semibold
    double menuIndicator = 9; // the More button's chevron, as large as the text size makes it
};

// The row as it fits its room: the items it keeps, with frames, and the buttons that went into
// the More menu, in row order.
struct SelectionBarFit
{
    QList<SelectionBarItem> row;
    QList<SelectionBarItem> folded;
    QSizeF size;
};

namespace SelectionBars {

inline constexpr double spacing = 2;
inline constexpr double countPadding = 6;
inline constexpr double dividerWidth = 1;
inline constexpr double dividerHeight = 16;
inline constexpr double dividerPadding = 2;
inline constexpr double buttonPaddingX = 6;
inline constexpr double buttonPaddingY = 4;
inline constexpr double hoverRadius = 4;
inline constexpr int hoverMs = 120;
inline constexpr double disabledOpacity = 0.4;
inline constexpr const char* tag = "selbar";
inline constexpr const char* buttonExemption = "its caption names the action it runs";
inline constexpr double menuIndicatorGap = 4;
inline constexpr const char* moreCaption = "More";

// "3 selected": the count label and the bar's spoken name.
QString countText(qint64 count);
// "Save 1", "Save 0", "Save 250".
QString saveCaption(qint64 savableCount);
// The Linux words for revealing the saved files.
QString revealCaption();

// The row's items in order, without frames.
QList<SelectionBarItem> items(const SelectionBarValues& values);
// Frames in a row from x = 0, every item centred on the row's middle; returns the row's size.
QSizeF layout(QList<SelectionBarItem>& items, const SelectionBarFonts& fonts);
// The row fitted to `room`, every width measured in the fonts: whole when it fits; otherwise the
// buttons leave it one by one for the More button at its end (Deselect, Show in File Manager,
// Remove, Select all, then Save; the prominent one last), with the dividers that would no longer
// stand between two parts, until it fits or only the count is left. The count never goes.
SelectionBarFit fit(const QList<SelectionBarItem>& items, const SelectionBarFonts& fonts, double room);

}
