// Where the labelled row puts its parts: the text column at the leading edge, the trailing
// content at the trailing edge, the stack's items (column, spacer, trailing) 12 px apart and the
// spacer at least 12 px; column and trailing content share the label's first baseline; 8 px
// above and below, no side padding. Only the text sizes follow the density. A trailing part
// without text says where its baseline would be (see DKRow).
#pragma once

#include "DesignKit/Controls/TextColumn.h"
#include "DesignKit/Environment/EnvironmentValues.h"

#include <QRectF>

#include <optional>

struct RowTrailing
{
    QSizeF size;
    double firstBaseline = 0; // from the trailing content's top
};

struct RowPlan
{
    static constexpr double verticalPadding = 8;
    static constexpr double itemGap = 12;       // between the stack's items, the spacer being one
    static constexpr double minimumSpacer = 12;

    TextColumn column;
    QPointF columnTopLeft;
    double columnWidth = 0;    // the room the column may use; longer lines are shortened
    double baseline = 0;       // the shared first baseline, from the row's top
    std::optional<QRectF> trailing;
    QSizeF naturalSize;        // the least size that shows everything unshortened
};

RowPlan planRow(const EnvironmentValues& env, const QString& label, const std::optional<QString>& detail,
                const std::optional<RowTrailing>& trailing, double width);
