// Where the Features tab puts everything: for each group that has any of the given features, its
// heading (the title in capitals, 8 above the first shown group and 20 above the others, 6 below)
// and one row per feature. A row: the name, the summary and the location chip in a column, the
// key caps and the disclosure chevron at the trailing end; an open row adds a divider and the
// how-to text. Rows are padded 12 across and 16 down, 8 apart. Pure: the view only paints it.
#pragma once

#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Features/FeaturePieces.h"

#include <QSet>

struct FeatureRowPlan {
    static constexpr double paddingX = 12;
    static constexpr double paddingY = 16;
    static constexpr double radius = 8;
    static constexpr double gapBelow = 8;

    QString id;
    bool open = false;
    QRectF rect; // in the tab; everything below is in the row's own coordinates
    TextBlock name;
    QPointF nameAt;
    TextBlock summary;
    QPointF summaryAt;
    std::optional<FeaturePieces::Chip> chip;
    QList<FeaturePieces::Cap> caps;
    FeaturePieces::Glyph chevron;
    std::optional<QRectF> divider; // "border"
    TextBlock how;                 // empty unless open
    QPointF howAt;

    static FeatureRowPlan make(const Feature& feature, bool open, double width, double scale);
};

struct FeaturesTabPlan {
    struct Heading {
        Feature::Group group;
        FeaturePieces::Text text;
    };

    QList<Heading> headings;
    QList<FeatureRowPlan> rows;
    double height = 0;

    // `features`: those the search kept, in catalogue order.
    static FeaturesTabPlan make(const QList<Feature>& features, const QSet<QString>& open, double width, double scale);
};
