// The playground's 25 colour roles, each a light and a dark hex value, resolved for a colour
// scheme; the hex-to-colour conversion and the call-to-action gradient. Colours are converted
// afresh on every call (the table keeps strings). Readable from any thread once built.
#pragma once

#include "DesignKit/Theme/ColorScheme.h"

#include <QColor>
#include <QHash>
#include <QLinearGradient>
#include <QList>
#include <QString>

#include <optional>

enum class RQColorName {
    bgCanvas,
    bgSurface,
    bgSunken,
    bgRaised,
    inkPrimary,
    inkSecondary,
    inkInverse,
    lineDefault,
    lineStrong,
    accentInk,
    accentWash,
    accentFill,
    accentFillHover,
    accentFillPressed,
    accentOnFill,
    focusRing,
    statusPositiveInk,
    statusPositiveWash,
    statusWarningInk,
    statusWarningWash,
    statusCriticalInk,
    statusCriticalWash,
    controlAffirmative,
    gradientCtaStart,
    gradientCtaEnd,
};

namespace RQColorNames {
// The role's dotted id ("bg.canvas").
QString rawValue(RQColorName name);
// The role whose id is exactly `raw` (letter case counts); none for any other text.
std::optional<RQColorName> fromRawValue(const QString& raw);
// All 25, in table order.
const QList<RQColorName>& allCases();
}

struct RQThemedHex
{
    QString light;
    QString dark;

    bool operator==(const RQThemedHex&) const = default;
};

// What a hex string that does not convert gives.
inline const QColor rqStandardPink = QColor::fromRgbF(1.0f, 0.176f, 0.333f);

// "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "RRGGBBAA" (either letter case) as an sRGB colour;
// anything else is the standard pink.
QColor colorFromHex(const QString& hex);

class RQColors {
public:
    explicit RQColors(ColorScheme scheme) : m_scheme(scheme) {}

    ColorScheme scheme() const { return m_scheme; }

    // The role's hex string for the scheme; "#FF00FF" for a role missing from the table.
    QString hex(RQColorName name) const;
    QColor color(RQColorName name) const { return colorFromHex(hex(name)); }

    // Every role's light and dark value, built once.
    static const QHash<RQColorName, RQThemedHex>& table();

private:
    ColorScheme m_scheme;
};

namespace RQGradient {
// gradientCtaStart at the leading edge to gradientCtaEnd at the trailing edge, in the
// gradient's object-bounding-box coordinates (0,0 to 1,0).
QLinearGradient cta(ColorScheme scheme);
}
