// The empty state: a centred column, 12 px apart, of a title (the density's title style, size and
// weight) in "text1", a message (the body size, regular) in "text2" wrapping within 420 px, and,
// when there is an action label (even an empty one), a primary regular button 4 px further down.
// Padded 48 px above and below and 24 px at the sides; it takes all the width offered. Pure.
#pragma once

#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Metrics/DKMetrics.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

struct EmptyStatePlan
{
    static constexpr double paddingY = 48;
    static constexpr double paddingX = 24;
    static constexpr double gap = 12;
    static constexpr double buttonDrop = 4;
    static constexpr double messageMaxWidth = 420;

    TextBlock title;
    QPointF titleTopLeft;
    TextBlock message;
    QPointF messageTopLeft;
    std::optional<QRectF> buttonFill; // the button's fill, without its focus-ring margin
    QSizeF size;
};

// `buttonFill` is the button's natural fill size, none without a button.
EmptyStatePlan planEmptyState(const DKMetrics& metrics, const QString& title, const QString& message,
                              std::optional<QSizeF> buttonFill, double width);
