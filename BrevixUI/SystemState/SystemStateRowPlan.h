// A system state row: the title (15 px) over its explanation (13 px, "text3", wrapping, the row
// growing with it), 2 px apart; 8 px below, "On" or "Off" (13 px semibold) at the leading edge
// and the settings button at the trailing edge, at least 8 px apart, centred on one line. Padded
// 12 px above and below and 16 px at the sides on a 12 px rounded "well". Every text size goes
// through the text scale, so at 200 % the title is 30 px and the rest 26 px. Pure.
#pragma once

#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Theme/Theme.h"

#include <QRectF>
#include <QSizeF>

class DefaultsStore;

struct SystemStateRowPlan
{
    static constexpr double paddingX = 16;
    static constexpr double paddingY = 12;
    static constexpr double titleGap = 2;
    static constexpr double sectionGap = 8;
    static constexpr double minimumSpace = 8;
    static constexpr double radius = 12;

    TextBlock title;
    QPointF titleTopLeft;
    TextBlock explanation;
    QPointF explanationTopLeft;
    QString word;
    UIFont wordFont{13};
    QPointF wordBaseline;
    QRectF button;
    QSizeF size;
};

SystemStateRowPlan planSystemStateRow(const DefaultsStore& store, const QString& title, const QString& explanation,
                                      bool isOn, QSizeF buttonSize, double width);

// The word's colour: the fixed greens when on, "text2" when off.
QColor systemStateWordColor(bool isOn, const ThemedColor& colors);
// "title: on" or "title: off".
QString systemStateLabel(const QString& title, bool isOn);
