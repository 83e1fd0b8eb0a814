/*
 * Turns a button's kind, scheme, enabled and hover state into the brush, text colour and opacity
 * to draw it with. Nothing is kept between calls, so the caller passes the press amount afresh for
 * each frame.
 */
#include "RQPlayground/Controls/RQButtonStyle.h"

#include "RQPlayground/Tokens/RQColors.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <algorithm>

QBrush RQButtonStyle::fill(double pressed) const
{
    const RQColors colors(scheme);
    switch (style) {
    case RQButtonKind::primary:
        return QBrush(RQGradient::cta(scheme));
    case RQButtonKind::quiet: {
        // The wash comes in with the press animation; a hover shows it at once.
        const double shown = hovering ? 1.0 : std::clamp(pressed, 0.0, 1.0);
        if (shown <= 0)
            return Qt::NoBrush;
        QColor wash = colors.color(RQColorName::accentWash);
        // Scales the token's own alpha instead of replacing it: an alpha of 0.2 at half press
        // comes out as 0.1.
        wash.setAlphaF(float(wash.alphaF() * shown));
        return wash;
    }
    case RQButtonKind::critical:
        return colors.color(RQColorName::statusCriticalWash);
    }
    // Reached only by a value outside the enumeration.
    return Qt::NoBrush;
}

QColor RQButtonStyle::ink() const
{
    const RQColors colors(scheme);
    switch (style) {
    case RQButtonKind::primary:
        return colors.color(RQColorName::accentOnFill);
    case RQButtonKind::quiet:
        return colors.color(RQColorName::accentInk);
    case RQButtonKind::critical:
        return colors.color(RQColorName::statusCriticalInk);
    }
    return colors.color(RQColorName::inkPrimary);
}

double RQButtonStyle::opacity() const
{
    return isEnabled ? 1.0 : RQGenerated::Opacity::a40;
}
