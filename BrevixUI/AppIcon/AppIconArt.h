// The application's icon, drawn at any edge length in the theme's accent: a rounded tile filled
// with the accent's save gradient, the download-to-line arrow over it and a faint white rim. It
// needs nothing but a theme and the text scale, so it renders off screen (launcher icons, the
// watch folder's badge) as well as in a window.
//
// Pure geometry and colours in `plan`; `paint` and `render` draw it. Main thread (symbols and
// fonts are drawn there).
#pragma once

#include "DesignKit/Theme/Theme.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace AppIconArt {

struct Plan
{
    double edge = 0;
    QRectF tile;            // 0.8 of the edge, centred: a transparent tenth all round
    double cornerRadius = 0; // 0.2237 of the tile's side
    QColor gradientFrom;     // the accent's fill
    QColor gradientTo;       // the accent's save-gradient end
    QPointF gradientStart;   // in canvas coordinates, y down
    QPointF gradientEnd;
    double glyphSize = 0;    // half the tile's side, times the text scale
    QColor glyph;            // the dark scheme's on-brand ink, whatever the scheme
    double rimWidth = 0;     // max(edge / 256, 1), stroked inside the outline
    QColor rim;              // white at 35 %
};

// `textScalePercent` as TextScale gives it (100 to 200).
Plan plan(double edge, const Theme& theme, double textScalePercent);

// Draws the plan with its canvas at the painter's origin.
void paint(QPainter& painter, const Plan& plan);

// The icon as a square image `pixels` wide at a device-pixel ratio of 1.
QImage render(int pixels, const Theme& theme, double textScalePercent = 100);

// The application's own icon, of its windows and alerts and of its launcher tile: always the
// blue one, as the installed icons show it, whatever accent is chosen.
QImage applicationIcon(int pixels);

}
