// The badge: a one-line capsule label in one of ten tones, solid (bold) or as tinted text on a
// faint tint (quiet). The token tones take their palette colour, with the better of white and
// near-black on it by contrast; the six colour tones take the accent of the same name whatever
// the theme's own accent is, so a blue badge is blue in every theme. Text at the density's micro
// size, medium, padded 8 and 2 px. Pure.
#pragma once

#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Metrics/DKMetrics.h"
#include "DesignKit/Theme/Theme.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

enum class DKBadgeTone { neutral, danger, success, warning, blue, violet, pink, orange, green, cyan };
enum class DKBadgeEmphasis { bold, quiet };

namespace BadgeTone {
const QList<DKBadgeTone>& all();
QString name(DKBadgeTone tone);
// Exactly the ten names; none for anything else.
std::optional<DKBadgeTone> fromName(const QString& name);
}

struct BadgeColors
{
    QColor fill;
    QColor onFill;
    QColor ink;

    // The text and the capsule's colour for an emphasis.
    QColor text(DKBadgeEmphasis emphasis) const { return emphasis == DKBadgeEmphasis::bold ? onFill : ink; }
    QColor background(DKBadgeEmphasis emphasis) const;
};

BadgeColors badgeColors(DKBadgeTone tone, const Theme& theme, bool dark);

struct BadgePlan
{
    static constexpr double paddingX = 8;
    static constexpr double paddingY = 2;
    static constexpr double quietTint = 0.14;

    UIFont font;
    QSizeF size; // the capsule: one line of text plus padding
};

BadgePlan planBadge(const DKMetrics& metrics, const QString& text);
