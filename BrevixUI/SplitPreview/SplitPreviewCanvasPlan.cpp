/*
 * Geometry and state of the before/after divider, free of any widget. Divider turns drags and
 * steps into a clamped fraction of the width, layout() turns a fraction into rectangles, and
 * changedBy() gives the area to repaint between two layouts.
 */
#include "BrevixUI/SplitPreview/SplitPreviewCanvasPlan.h"

#include <algorithm>
#include <cmath>

namespace SplitPreviewCanvas {

Layout layout(QSizeF canvas, double fraction, bool held)
{
    const double w = std::max(canvas.width(), 0.0);
    const double h = std::max(canvas.height(), 0.0);
    Layout l;
    // At a width of 400, a fraction of 0.25 puts the line at 100 and leaves 300 for the compressed
    // side. A fraction that is not finite counts as 0.
    l.x = std::isfinite(fraction) ? fraction * w : 0;
    l.compressedClip = QRectF(l.x, 0, std::max(w - l.x, 0.0), h);
    l.line = QRectF(l.x - lineWidth / 2, 0, lineWidth, h);
    l.handle = QRectF(l.x - handleDiameter / 2, h * 0.5 - handleDiameter / 2, handleDiameter, handleDiameter);
    l.handleScale = held ? heldHandleScale : 1;
    l.stripGrip = QRectF(l.x - stripGripWidth / 2, 0, stripGripWidth, h);
    l.handleGrip = QRectF(l.x - handleGripSide / 2, h * 0.5 - handleGripSide / 2, handleGripSide, handleGripSide);
    return l;
}

namespace {

// How far the drawing reaches beyond the line (its wide shadow) and beyond the resting circle
// (the 1.15 hold, the shadow's spread and drop), with a point to spare for antialiasing.
constexpr double lineReach = 8;
constexpr double handleReach = handleDiameter * (heldHandleScale - 1) / 2 + 6 + 2;

// QRect's corners are inclusive, hence the minus one: a right edge of 10.2 rounds up to 11, and
// the last pixel column is 10.
QRect outward(const QRectF& r)
{
    return QRect(QPoint(int(std::floor(r.left())), int(std::floor(r.top()))),
        QPoint(int(std::ceil(r.right())) - 1, int(std::ceil(r.bottom())) - 1));
}

}

// The band spans both line positions and all between them, because the clip changes there too. The
// handles are added separately since they reach further than the line.
QRegion changedBy(const Layout& before, const Layout& after)
{
    const double left = std::min(before.x, after.x) - lineReach;
    const double right = std::max(before.x, after.x) + lineReach;
    const double height = std::max(before.line.height(), after.line.height());
    QRegion region(outward(QRectF(left, 0, right - left, height)));
    for (const Layout* l : {&before, &after})
        region += outward(l->handle.adjusted(-handleReach, -handleReach, handleReach, handleReach));
    return region;
}

double clamped(double fraction)
{
    // Written as a negation so that NaN also ends up at the minimum.
    if (!(fraction > minimumFraction))
        return minimumFraction;
    return fraction > maximumFraction ? maximumFraction : fraction;
}

Divider::Divider(double initialFraction)
    : m_initial(std::isfinite(initialFraction) ? initialFraction : defaultFraction)
{
}

// `translation` counts from the press, so it is added to the fraction held then. From 0.5 at width
// 400, moves of 100 and then 120 give 0.75 and 0.8 before clamping, not a running sum.
bool Divider::dragChanged(double translation, double width)
{
    const double base = m_press.value_or(m_drag.value_or(m_initial));
    const bool began = !m_press;
    if (began)
        m_press = base;
    double g = base;
    if (width > 0 && std::isfinite(width) && std::isfinite(translation))
        g = base + translation / width;
    m_drag = clamped(g);
    return began;
}

// The dragged fraction stays, and the next press starts from it.
bool Divider::dragEnded()
{
    const bool wasHeld = m_press.has_value();
    m_press.reset();
    return wasHeld;
}

void Divider::adjust(bool increment)
{
    // An increment lowers the fraction, which enlarges the compressed share.
    m_drag = clamped(fraction() + (increment ? -adjustStep : adjustStep));
}

int Divider::compressedPercent() const
{
    // A hair of rounding error must not cost a whole per cent: 0.48 × 100 is 47.999….
    const double share = (1 - fraction()) * 100;
    return int(std::trunc(share + 1e-9));
}

QString Divider::accessibleValue() const
{
    return QString::number(compressedPercent()) + QStringLiteral("% compressed");
}

}
