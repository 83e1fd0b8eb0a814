/*
 * Computes how clicks, drags, scrolls and pinches change a zoom that the caller owns. measure has
 * to come first, because limits, content sizes and fit depend on the picture, viewport and fit
 * scale it stores. Drags and pinches keep their starting value from the first change until
 * dragEnded or pinchEnded, and compute each later change from it; clicks, scrolls and keys store
 * nothing.
 */
#include "BrevixUI/SplitPreview/SplitPreviewStageInteraction.h"

#include <algorithm>
#include <cmath>

namespace SplitPreviewStage {

namespace {

bool positive(double v)
{
    return v > 0 && std::isfinite(v);
}

double bounded(double v, double limit)
{
    // Not-a-number becomes 0 and an infinity becomes the limit with its sign, so no such value
    // gets into an offset.
    if (!std::isfinite(v))
        return std::isnan(v) ? 0 : std::copysign(limit, v);
    return std::clamp(v, -limit, limit);
}

}

double fitScale(QSizeF picturePixels, QSizeF viewport, double displayScale)
{
    if (!positive(picturePixels.width()) || !positive(picturePixels.height()) || !positive(viewport.width())
        || !positive(viewport.height()))
        return 1;
    const double density = positive(displayScale) ? displayScale : 1;
    // The tighter side decides. A picture of 4000 by 3000 pixels in a viewport of 1000 by 600
    // points gives 0.25 and 0.2; at display scale 2 the fit is 0.4.
    const double fit = std::min(viewport.width() / picturePixels.width(), viewport.height() / picturePixels.height())
                     * density;
    return positive(fit) ? fit : 1;
}

double Interaction::measure(QSizeF picturePixels, QSizeF viewport, PreviewZoom& zoom)
{
    m_fitScale = SplitPreviewStage::fitScale(picturePixels, viewport, m_displayScale);
    m_viewport = viewport;
    m_picturePixels = picturePixels;
    // Comes after the three assignments, since contentSize reads the new fit scale and picture
    // size.
    zoom.clampOffset(contentSize(zoom), m_viewport);
    return m_fitScale;
}

double Interaction::pointScale(const PreviewZoom& zoom) const
{
    return PreviewZoom::pointScale(effectiveScale(zoom), m_displayScale);
}

QSizeF Interaction::contentAt(double scale) const
{
    const double ps = PreviewZoom::pointScale(scale, m_displayScale);
    if (!positive(m_picturePixels.width()) || !positive(m_picturePixels.height()))
        return QSizeF(0, 0);
    return m_picturePixels * ps;
}

QSizeF Interaction::contentSize(const PreviewZoom& zoom) const
{
    return contentAt(effectiveScale(zoom));
}

QSizeF Interaction::panLimit(const PreviewZoom& zoom) const
{
    return PreviewZoom::maxOffset(contentSize(zoom), m_viewport);
}

bool Interaction::canPan(const PreviewZoom& zoom) const
{
    const QSizeF limit = panLimit(zoom);
    // An overhang of half a point or less counts as fitting, so rounding alone does not make a
    // picture pannable.
    return std::max(limit.width(), limit.height()) > 0.5;
}

QPointF Interaction::fromCentre(QPointF at) const
{
    // Offsets are handled relative to the viewport's centre: in 800 by 600, the point (500, 200)
    // becomes (100, -100).
    return QPointF(at.x() - m_viewport.width() / 2, at.y() - m_viewport.height() / 2);
}

bool Interaction::tapped(QPointF at, qint64 nowMs, int doubleClickMs, bool originalReadable, PreviewZoom& zoom) const
{
    // Opened at 1000 with an interval of 400, a click at 1399 is dropped and one at 1400 counts.
    // If opened was never called, nothing is dropped here.
    if (m_openedAt && nowMs - *m_openedAt < doubleClickMs)
        return false;
    if (!originalReadable || !positive(m_viewport.width()) || !positive(m_viewport.height())
        || !positive(m_picturePixels.width()))
        return false;
    // Taken before the toggle, as rescaleOffset needs both the old and the new scale to work about
    // the clicked point.
    const double before = effectiveScale(zoom);
    PreviewZoom copy = zoom;
    copy.toggleFit();
    if (!copy.isFit()) {
        const double s = copy.mode.scaleValue();
        copy.rescaleOffset(fromCentre(at), before, s, contentAt(s), m_viewport);
    }
    const bool changed = !(copy == zoom);
    zoom = copy;
    return changed;
}

void Interaction::dragChanged(QSizeF translation, PreviewZoom& zoom)
{
    if (zoom.isFit())
        return;
    // Saved once per drag. From an offset of 100, translations of 30 and then 50 give 130 and 150,
    // not 180.
    if (!m_panStart)
        m_panStart = zoom.offset;
    const QSizeF moved(m_panStart->width() + bounded(translation.width(), 1e9),
        m_panStart->height() + bounded(translation.height(), 1e9));
    zoom.setOffset(moved, contentSize(zoom), m_viewport);
}

void Interaction::scrolled(QSizeF delta, PreviewZoom& zoom) const
{
    // Unlike a drag, a scroll brings a step since the last event, so it is added to the current
    // offset.
    const QSizeF moved(zoom.offset.width() + bounded(delta.width(), scrollStepLimit),
        zoom.offset.height() + bounded(delta.height(), scrollStepLimit));
    zoom.setOffset(moved, contentSize(zoom), m_viewport);
}

bool Interaction::pinchChanged(double m, QPointF startLocation, PreviewZoom& zoom)
{
    if (!positive(m))
        return false;
    if (!m_pinchStart)
        m_pinchStart = effectiveScale(zoom);
    const double current = effectiveScale(zoom);
    PreviewZoom copy = zoom;
    // The magnification is cumulative, so the scale already reached is divided out: a start of 0.5
    // and m of 1.5 aim at 0.75, and from a current 0.6 the factor is 1.25. The floor keeps the
    // division away from zero.
    copy.zoom(*m_pinchStart * m / std::max(current, 0.0001), m_fitScale);
    copy.rescaleOffset(fromCentre(startLocation), current, effectiveScale(copy), contentSize(copy), m_viewport);
    // Compared with the zoom from before this change, so it must be read before the copy is
    // stored.
    const bool crossed = copy.isFit() && !zoom.isFit();
    zoom = copy;
    return crossed;
}

bool Interaction::key(Key key, bool originalReadable, bool hasStep, PreviewZoom& zoom, int* step) const
{
    switch (key) {
    case Key::space:
    case Key::z:
        if (!originalReadable)
            return false;
        zoom.toggleFit();
        return true;
    case Key::left:
    case Key::right:
        if (!hasStep)
            return false;
        if (step)
            *step = key == Key::left ? -1 : 1;
        return true;
    case Key::other:
        return false;
    }
    return false;
}

Pointer Interaction::pointer(const PreviewZoom& zoom) const
{
    // Tested first, so a picture that fits shows the zoom pointer even if a pan start is still
    // stored.
    if (!canPan(zoom))
        return Pointer::zoomIn;
    return m_panStart ? Pointer::closedHand : Pointer::openHand;
}

}
