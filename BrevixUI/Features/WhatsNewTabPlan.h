// Where the What's New tab puts everything for the running version: the head block (the version
// line in the accent's ink, the headline, the explanation and, on a first release, the "See all"
// button) and, on a later release, one card per feature it brought: a dot in the accent's
// colour, the name, the how-to text and the chip and caps side by side. Pure: the view paints it
// and places its button on `button`.
#pragma once

#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Features/FeaturePieces.h"

struct WhatsNewTabPlan {
    static constexpr double cardPadding = 16;
    static constexpr double cardRadius = 12;
    static constexpr double cardGap = 8;
    static constexpr double dotSize = 8;

    struct Card {
        QString id;
        QRectF rect; // "well"
        QRectF dot;  // the accent's brand colour
        TextBlock name;
        QPointF nameAt;
        TextBlock how;
        QPointF howAt;
        std::optional<FeaturePieces::Chip> chip;
        QList<FeaturePieces::Cap> caps;
    };

    bool firstRelease = false;
    FeaturePieces::Text versionLine; // colour: the accent's ink, not a token
    FeaturePieces::Text headline;
    TextBlock explanation;
    QPointF explanationAt;
    std::optional<QRectF> button; // at its natural size
    QString buttonTitle;
    QList<Card> cards;
    double height = 0;

    static QString headlineFor(bool firstRelease, qsizetype newFeatures);

    // `catalogue`: every feature; `buttonSize`: the button's natural size for its title.
    static WhatsNewTabPlan make(const QString& version, const QList<Feature>& catalogue, double width, double scale,
                                const std::function<QSizeF(const QString&)>& buttonSize);
};
