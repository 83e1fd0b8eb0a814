// The banner: a full-width notice of a short upper-case tag word beside a title and an optional
// message, on the tone's colour at 0.12 in a 12 px rounded rectangle, padded by the density's
// container padding. The tag (micro, semibold) sits 3 px down so it shares the title's line; the
// title (heading size, semibold, tone colour) and message (caption size, "text2") wrap, 4 px
// apart. An empty message is still a line. Pure.
#pragma once

#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Metrics/DKMetrics.h"
#include "DesignKit/Theme/Theme.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

enum class DKBannerTone { info, positive, warning, critical };

namespace BannerTone {
// "NOTE", "GOOD", "CHECK", "FIX".
QString tagWord(DKBannerTone tone);
// The accent ink for info, else the "success", "warning" or "danger" token (pink when missing).
QColor color(DKBannerTone tone, const ThemedColor& colors);
}

struct BannerPlan
{
    static constexpr double radius = 12;
    static constexpr double tint = 0.12;
    static constexpr double tagDrop = 3;
    static constexpr double tagGap = 12;
    static constexpr double lineGap = 4;

    QString tag;
    UIFont tagFont;
    QPointF tagBaseline;
    TextBlock title;
    QPointF titleTopLeft;
    std::optional<TextBlock> message;
    QPointF messageTopLeft;
    QSizeF size;
};

// Laid out `width` wide (the banner takes all the width offered).
BannerPlan planBanner(const DKMetrics& metrics, DKBannerTone tone, const QString& title,
                      const std::optional<QString>& message, double width);

// The one accessible label: "TAG: title", then ". message" when a message is present (even an
// empty one).
QString bannerAccessibleLabel(DKBannerTone tone, const QString& title, const std::optional<QString>& message);
