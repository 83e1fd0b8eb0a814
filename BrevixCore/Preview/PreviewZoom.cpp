/*
 * Keeps the zoom state of a preview: the mode, the last explicit scale and the pan offset. Zooming
 * computes a candidate scale from the one in use, then ends either in fit(), which also centres
 * the picture, or in setScale(), which leaves the offset alone. After a scale change the caller
 * therefore has to bring the offset back in range with rescaleOffset() or clampOffset().
 */
#include "BrevixCore/Preview/PreviewZoom.h"

#include "BrevixCore/Settings/Rounding.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

// Expects a limit of 0 or more. NaN becomes 0 because it would pass both comparisons unchanged.
double clampedAxis(double value, double limit)
{
    if (std::isnan(value))
        return 0;
    if (value <= -limit)
        value = -limit;
    if (value > limit)
        value = limit;
    return value;
}

// Content 1000 wide in a viewport of 600 may move 200 either way; content that fits may not move
// at all.
double halfExcess(double content, double viewport)
{
    const double excess = (content - viewport) * 0.5;
    return excess > 0 ? excess : 0; // also 0 for NaN
}

} // namespace

double PreviewZoom::effectiveScale(double fitScale) const
{
    return mode.isFit() ? fitScale : mode.scaleValue();
}

QString PreviewZoom::percentLabel(const QString& fitText) const
{
    if (mode.isFit())
        return fitText;
    return QString::number(roundedInt(mode.scaleValue() * 100)) + QLatin1Char('%');
}

double PreviewZoom::pointScale(double scale, double displayScale)
{
    // Scale 1 on a display of scale 2 gives half a point per picture pixel.
    return displayScale > 0 ? scale / displayScale : scale;
}

QSizeF PreviewZoom::maxOffset(const QSizeF& content, const QSizeF& viewport)
{
    return QSizeF(halfExcess(content.width(), viewport.width()), halfExcess(content.height(), viewport.height()));
}

void PreviewZoom::setScale(double scale)
{
    // NaN is caught first because std::clamp would let it through.
    const double held = std::isnan(scale) ? 1.0 : std::clamp(scale, minimumScale, maximumScale);
    mode = Mode::scale(held);
    lastScale = held;
}

void PreviewZoom::zoomIn(double fitScale)
{
    // The small margin makes a scale sitting on a step count as having reached it: from 2 the
    // search is for a step above 2.000000002 and finds 4.
    const double x = effectiveScale(fitScale) * above;
    const auto step = std::ranges::find_if(steps, [x](double s) { return s > x; });
    const double target = step != steps.end() ? *step : maximumScale;
    // A picture fitted larger than the ladder's top would shrink: it stays fitted.
    if (target <= fitScale * above)
        fit();
    else
        setScale(target);
}

void PreviewZoom::zoomOut(double fitScale)
{
    // From 4 with a fit scale of 0.3 this goes to 2. From 2 with a fit scale of 1.5 the next step
    // is 1, which is smaller than fit, so the picture is fitted.
    const double x = effectiveScale(fitScale) * below;
    const auto descending = steps | std::views::reverse;
    const auto step = std::ranges::find_if(descending, [x](double s) { return s < x; });
    if (step != descending.end() && *step > fitScale * above)
        setScale(*step);
    else
        fit();
}

void PreviewZoom::zoom(double factor, double fitScale)
{
    // Written as a negation so that NaN is turned away too.
    if (!(factor > 0))
        return;
    const double s = factor * effectiveScale(fitScale);
    // Also past the largest scale: a small picture fitted above it never shrinks by pinching out.
    if (std::min(s, maximumScale) <= fitScale * above)
        fit();
    else
        setScale(s);
}

void PreviewZoom::toggleFit()
{
    if (mode.isFit())
        setScale(lastScale);
    else
        fit();
}

void PreviewZoom::fit()
{
    // lastScale is left as it is, which is what lets toggleFit() return to the scale used before.
    mode = Mode::fit();
    offset = QSizeF(0, 0);
}

void PreviewZoom::actualSize()
{
    setScale(1);
}

void PreviewZoom::setOffset(const QSizeF& proposed, const QSizeF& content, const QSizeF& viewport)
{
    const QSizeF m = maxOffset(content, viewport);
    offset = QSizeF(clampedAxis(proposed.width(), m.width()), clampedAxis(proposed.height(), m.height()));
}

void PreviewZoom::clampOffset(const QSizeF& content, const QSizeF& viewport)
{
    setOffset(offset, content, viewport);
}

void PreviewZoom::rescaleOffset(const QPointF& anchor, double oldScale, double newScale, const QSizeF& content,
                                const QSizeF& viewport)
{
    if (oldScale <= 0)
        return;
    // With the anchor at 100, no offset and the scale doubled, the offset becomes 100 × (1 − 2) =
    // −100: the anchored point is now 200 from the picture's centre and so still at 100. The clamp
    // that follows can shift it near the edges.
    const double k = newScale / oldScale;
    const QSizeF moved(anchor.x() * (1 - k) + offset.width() * k, anchor.y() * (1 - k) + offset.height() * k);
    setOffset(moved, content, viewport);
}
