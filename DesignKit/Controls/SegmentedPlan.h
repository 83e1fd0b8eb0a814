// The segmented control's geometry and faces: a "well" of radius 12 inset 4 px around segments 4
// px apart that share the width equally, each at least 36 px tall (18 in chrome); the segment
// whose value is the selection is raised ("panel", 1 px "border" inside, radius 8, semibold
// "text1"), the others regular "text2" on clear. Segments are told apart by value only: a later
// option repeating an earlier value is left out, so a selection never raises two. Pure.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"
#include "DesignKit/Look/UIFont.h"

#include <QList>
#include <QRectF>
#include <QString>

struct SegmentOption
{
    QString value; // what the selection holds
    QString label; // what the segment shows

    bool operator==(const SegmentOption&) const = default;
};

struct SegmentFace
{
    QString value;
    QString label;
    QRectF rect;
    bool selected = false;
    UIFont font;
    QString textToken;  // "text1" raised, "text2" otherwise
};

struct SegmentedPlan
{
    static constexpr double inset = 4;
    static constexpr double gap = 4;
    static constexpr double wellRadius = 12;
    static constexpr double segmentRadius = 8;
    static constexpr double border = 1;
    static constexpr double labelPadding = 12; // each side, for the natural width only

    QRectF well;
    QList<SegmentFace> segments;
    QSizeF naturalSize;
};

// The options without later repeats of a value, in order.
QList<SegmentOption> distinctOptions(const QList<SegmentOption>& options);
double segmentMinimumHeight(DKDensity density);

SegmentedPlan planSegmented(const EnvironmentValues& env, const QList<SegmentOption>& options,
                            const QString& selection, double width);
