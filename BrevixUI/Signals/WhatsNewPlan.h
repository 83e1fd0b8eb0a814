// Where the What's New view puts everything: a 520-wide column padded 32 on all sides, the title,
// then one section per release (a divider above every section but the first, the "Version X"
// heading, a dotted row per line). Text sizes follow the text-scale setting. Pure: the widget
// only paints it.
#pragma once

#include "BrevixUI/Signals/WhatsNewRules.h"

#include "DesignKit/Look/UIFont.h"

#include <QList>
#include <QRectF>

struct WhatsNewPlan {
    struct Line {
        QString text;
        QPointF baseline;
        UIFont font;
        QString colourToken;
    };

    static constexpr double width = 520;
    static constexpr double padding = 32;
    static constexpr double minimumHeight = 560;

    QList<Line> lines;
    QList<QRectF> dots;     // filled with "text3"
    QList<QRectF> dividers; // filled with "border"
    double height = 0;      // the column's height, padding included

    static WhatsNewPlan make(const QList<WhatsNew::Release>& releases, double textScalePercent);
};
