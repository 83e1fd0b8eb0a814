/*
 * Computes the tab's geometry from top to bottom without touching a widget. A running y passes
 * through the head block and then each card, every piece taking its place from y and pushing it
 * down by its own height, so the order of the steps is the order on screen. Inside a card a second
 * cursor, top, does the same for the name, the how-to text and the row of chip and caps. What y
 * has reached at the end is the plan's height.
 */
#include "BrevixUI/Features/WhatsNewTabPlan.h"

namespace {

constexpr double headAbove = 8;
constexpr double headBelow = 20;
constexpr double headSpacing = 6;
constexpr double buttonAbove = 12;
constexpr double cardSpacing = 12;
constexpr double cardColumnSpacing = 6;
constexpr double dotAbove = 7;
constexpr double piecesSpacing = 6;

}

// A first release wins over the count: 0 gives "Nothing new", 1 gives "1 new thing" and 3 gives "3
// new things".
QString WhatsNewTabPlan::headlineFor(bool firstRelease, qsizetype newFeatures)
{
    if (firstRelease)
        return QStringLiteral("Welcome");
    if (newFeatures == 0)
        return QStringLiteral("Nothing new");
    return QString::number(newFeatures) + (newFeatures == 1 ? QStringLiteral(" new thing") : QStringLiteral(" new things"));
}

WhatsNewTabPlan WhatsNewTabPlan::make(const QString& version, const QList<Feature>& catalogue, double width,
                                      double scale, const std::function<QSizeF(const QString&)>& buttonSize)
{
    WhatsNewTabPlan plan;
    plan.firstRelease = Feature::isFirstRelease(version, catalogue);
    // Left empty on a first release, so the loop below makes no cards and the button stands in for
    // them.
    const QList<Feature> brought = plan.firstRelease ? QList<Feature>() : Feature::introduced(version, catalogue);

    double y = headAbove;
    const UIFont versionFont(11 * scale, Tokens::FontWeight::semibold, false, 0.6);
    // Text is placed by its baseline, hence the ascent added to the top of the line.
    plan.versionLine = {QStringLiteral("VERSION ") + version, QPointF(0, y + versionFont.ascent()), versionFont, QString()};
    y += versionFont.height() + headSpacing;
    const UIFont headlineFont(40 * scale, Tokens::FontWeight::semibold);
    plan.headline = {headlineFor(plan.firstRelease, brought.size()), QPointF(0, y + headlineFont.ascent()), headlineFont,
                     QStringLiteral("text1")};
    y += headlineFont.height() + headSpacing;
    plan.explanation = TextBlock::layout(
        UIFont(15 * scale),
        plan.firstRelease ? QStringLiteral("This is the first release, so all of it is new. Everything the app does is "
                                           "listed on the Features tab, with the shortcut for each.")
                          : QStringLiteral("Everything below is already in the app. Nothing to install."),
        width, false);
    plan.explanationAt = QPointF(0, y);
    y += plan.explanation.height;
    if (plan.firstRelease) {
        plan.buttonTitle = QStringLiteral("See all ") + QString::number(catalogue.size()) + QStringLiteral(" features");
        y += headSpacing + buttonAbove;
        const QSizeF size = buttonSize ? buttonSize(plan.buttonTitle) : QSizeF();
        plan.button = QRectF(QPointF(0, y), size);
        y += size.height();
    }
    y += headBelow;

    // 16 + 8 + 12 = 36, so at a width of 680 the column gets 680 - 36 - 12 - 16 = 616. Below 65
    // the floor of 1 keeps the width given to the text layout positive.
    const double columnLeft = cardPadding + dotSize + cardSpacing;
    // The column, then a spacer 12 away that takes the rest of the card.
    const double columnWidth = std::max(1.0, width - columnLeft - cardSpacing - cardPadding);
    for (const Feature& feature : brought) {
        Card card;
        card.id = feature.id;
        card.dot = QRectF(cardPadding, y + cardPadding + dotAbove, dotSize, dotSize);
        double top = y + cardPadding;
        card.name = FeaturePieces::nameLine(feature.name, true, columnWidth, scale);
        card.nameAt = QPointF(columnLeft, top);
        top += card.name.height + cardColumnSpacing;
        card.how = TextBlock::layout(UIFont(13 * scale), feature.how, columnWidth, false);
        card.howAt = QPointF(columnLeft, top);
        top += card.how.height;
        const QStringList keys = feature.shortcut.value_or(QStringList());
        if (!feature.at.isEmpty() || !keys.isEmpty()) {
            top += cardColumnSpacing;
            const double capsWidth = FeaturePieces::capsWidth(keys, scale);
            const double capsHeight = keys.isEmpty() ? 0 : FeaturePieces::capHeight(scale);
            double x = columnLeft;
            double rowHeight = capsHeight;
            if (!feature.at.isEmpty()) {
                // The caps keep their full width and the chip gets what is left, less the gap
                // between them; without caps it may use the whole column.
                const double room = columnWidth - (keys.isEmpty() ? 0 : capsWidth + piecesSpacing);
                // Laid out first only to learn its height, then again at its final place. With
                // caps 20 high and a chip 16 high, the row is 20 and the chip moves down by 2.
                card.chip = FeaturePieces::chip(feature.at, QPointF(x, top), room, scale);
                rowHeight = std::max(rowHeight, card.chip->rect.height());
                // Both centred on the row.
                card.chip = FeaturePieces::chip(feature.at, QPointF(x, top + (rowHeight - card.chip->rect.height()) / 2),
                                                room, scale);
                x = card.chip->rect.right() + piecesSpacing;
            }
            if (!keys.isEmpty())
                card.caps = FeaturePieces::caps(keys, QPointF(x, top + (rowHeight - capsHeight) / 2), scale);
            top += rowHeight;
        }
        // The dot ends 31 below the card's top, so a card is at least 47 high even if its text is
        // shorter.
        const double bottom = std::max(top, card.dot.bottom()) + cardPadding;
        card.rect = QRectF(0, y, width, bottom - y);
        // The gap follows the last card too, so it is part of the plan's height.
        y = bottom + cardGap;
        plan.cards.append(std::move(card));
    }
    plan.height = y;
    return plan;
}
