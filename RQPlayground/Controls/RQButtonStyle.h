// How an RQButton is drawn in its style, scheme, enabled and hover state, at a point of its
// press animation (0 at rest, 1 fully pressed).
#pragma once

#include "DesignKit/Theme/ColorScheme.h"

#include <QBrush>
#include <QColor>

enum class RQButtonKind { primary, quiet, critical };

struct RQButtonStyle
{
    RQButtonKind style = RQButtonKind::primary;
    ColorScheme scheme = ColorScheme::light;
    bool isEnabled = true;
    bool hovering = false;

    // The capsule's fill; Qt::NoBrush for a quiet button at rest.
    QBrush fill(double pressed) const;
    QColor ink() const;
    double opacity() const;
    static double scale(double pressed) { return 1 - 0.02 * pressed; }
    // How much darker (an overlay of black at this opacity) the pressed button is.
    static double darkening(double pressed) { return 0.04 * pressed; }
};
