// Where pills go: capsules 32 high at every text scale, each its word plus 12 each side, wrapped
// by the flow row's arithmetic with 6 between pills and lines. Pure.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QList>
#include <QRectF>
#include <QStringList>

#include <optional>

struct RailPillFace
{
    QRectF rect;
    QString text;
    bool selected = false;
};

struct RailPillsPlan
{
    static constexpr double height = 32;
    static constexpr double sidePadding = 12;
    static constexpr double spacing = 6;
    static constexpr double wordSize = 13; // at 100 %, medium

    QList<RailPillFace> pills;
    QSizeF size; // for the width given
};

RailPillsPlan planRailPills(const QStringList& words, const UIFont& font, std::optional<qsizetype> selected, double width);
