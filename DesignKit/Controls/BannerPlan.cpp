/*
 * Lays a banner out as two columns, the tag beside the wrapped title and message, and composes its
 * accessible label. In planBanner the tag's width fixes where the text column starts, the
 * remaining width decides how the texts wrap, and the wrapped heights give the total. Layout and
 * label both take the word from tagWord, so what is shown and what is announced agree.
 */
#include "DesignKit/Controls/BannerPlan.h"

#include <algorithm>

namespace BannerTone {

QString tagWord(DKBannerTone tone)
{
    switch (tone) {
    case DKBannerTone::positive:
        return QStringLiteral("GOOD");
    case DKBannerTone::warning:
        return QStringLiteral("CHECK");
    case DKBannerTone::critical:
        return QStringLiteral("FIX");
    // Leaving by break rather than default lets a compiler that checks enum switches point out a
    // tone added without a case.
    case DKBannerTone::info:
        break;
    }
    return QStringLiteral("NOTE");
}

QColor color(DKBannerTone tone, const ThemedColor& colors)
{
    switch (tone) {
    case DKBannerTone::positive:
        return colors(QStringLiteral("success"));
    case DKBannerTone::warning:
        return colors(QStringLiteral("warning"));
    case DKBannerTone::critical:
        return colors(QStringLiteral("danger"));
    case DKBannerTone::info:
        break;
    }
    return colors.accent();
}

}

BannerPlan planBanner(const DKMetrics& metrics, DKBannerTone tone, const QString& title,
                      const std::optional<QString>& message, double width)
{
    const double padding = metrics.containerPadding();
    BannerPlan plan{BannerTone::tagWord(tone), UIFont(metrics.micro().size, Tokens::FontWeight::semibold), {}, {}, {},
                    std::nullopt, {}, {}};
    plan.tagBaseline = QPointF(padding, padding + BannerPlan::tagDrop + plan.tagFont.ascent());
    const double column = padding + plan.tagFont.advance(plan.tag) + BannerPlan::tagGap;
    // At least 1, so a width smaller than the tag and padding does not turn negative.
    const double textWidth = std::max(1.0, width - column - padding);
    plan.title = TextBlock::layout(UIFont(metrics.heading().size, Tokens::FontWeight::semibold), title, textWidth, false);
    plan.titleTopLeft = QPointF(column, padding);
    double bottom = padding + plan.title.height;
    if (message) {
        plan.message = TextBlock::layout(UIFont(metrics.caption().size), *message, textWidth, false);
        plan.messageTopLeft = QPointF(column, bottom + BannerPlan::lineGap);
        bottom = plan.messageTopLeft.y() + plan.message->height;
    }
    const double tagBottom = padding + BannerPlan::tagDrop + plan.tagFont.height();
    // The taller column sets the height. With padding 16, a title 20 high and a message 15 high,
    // the text ends at 16 + 20 + 4 + 15 = 55 and the banner is 71 high; a tag 12 high ends at 31.
    plan.size = QSizeF(width, std::max(bottom, tagBottom) + padding);
    return plan;
}

QString bannerAccessibleLabel(DKBannerTone tone, const QString& title, const std::optional<QString>& message)
{
    QString label = BannerTone::tagWord(tone) + QStringLiteral(": ") + title;
    if (message)
        label += QStringLiteral(". ") + *message;
    return label;
}
