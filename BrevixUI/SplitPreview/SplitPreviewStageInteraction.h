#pragma once
// The split preview stage's interaction as plain code: measuring the base picture against the
// viewport, the pan limits, click zoom about the pointer, drag and scroll panning, pinching, the
// keys and the pointer it asks for. The zoom is the owner's value, handed in and changed in place;
// the stage keeps only what a gesture in progress needs. Points throughout, origin top-left.

#include "BrevixCore/Preview/PreviewZoom.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace SplitPreviewStage {

// The scale at which the whole picture fits the viewport, in device pixels per image pixel; 1
// when a side is not positive or not a number. Not capped at 1: a small picture is drawn enlarged
// in fit, and stepping or pinching from there must not shrink it.
double fitScale(QSizeF picturePixels, QSizeF viewport, double displayScale);

enum class Key { space, z, left, right, other };
enum class Pointer { openHand, closedHand, zoomIn };

class Interaction
{
public:
    // How far one scroll event may move the picture on each axis: any larger value is cut to it.
    static constexpr double scrollStepLimit = 2000;

    void setDisplayScale(double scale) { m_displayScale = scale; }
    double displayScale() const { return m_displayScale; }

    // Takes the base picture's pixel size and the viewport's size; clamps the zoom's offset to
    // the new limits. Gives the new fit scale.
    double measure(QSizeF picturePixels, QSizeF viewport, PreviewZoom& zoom);
    double fitScale() const { return m_fitScale; }
    QSizeF viewport() const { return m_viewport; }
    QSizeF picturePixels() const { return m_picturePixels; }

    double effectiveScale(const PreviewZoom& zoom) const { return zoom.effectiveScale(m_fitScale); }
    double pointScale(const PreviewZoom& zoom) const;
    QSizeF contentSize(const PreviewZoom& zoom) const;
    QSizeF panLimit(const PreviewZoom& zoom) const;
    bool canPan(const PreviewZoom& zoom) const;

    // The stage appeared at `nowMs` (any monotonic clock in milliseconds).
    void opened(qint64 nowMs) { m_openedAt = nowMs; }
    // A single click. Dropped within the double-click interval after opening, when the original
    // cannot be read or before the stage is measured. Gives whether the zoom changed.
    bool tapped(QPointF at, qint64 nowMs, int doubleClickMs, bool originalReadable, PreviewZoom& zoom) const;

    // Drag panning; a drag in fit moves nothing and starts nothing.
    void dragChanged(QSizeF translation, PreviewZoom& zoom);
    void dragEnded() { m_panStart.reset(); }
    bool isDragging() const { return m_panStart.has_value(); }

    void scrolled(QSizeF delta, PreviewZoom& zoom) const;

    // A pinch's cumulative magnification `m` about its start location. Gives true when this
    // change crossed into fit (the moment for one haptic tap).
    bool pinchChanged(double m, QPointF startLocation, PreviewZoom& zoom);
    void pinchEnded() { m_pinchStart.reset(); }
    bool isPinching() const { return m_pinchStart.has_value(); }

    // Whether the key is handled (else it travels on). `hasStep`: the owner steps pictures;
    // `step` is set to −1 or +1 for an arrow the stage handles.
    bool key(Key key, bool originalReadable, bool hasStep, PreviewZoom& zoom, int* step = nullptr) const;

    Pointer pointer(const PreviewZoom& zoom) const;

private:
    QPointF fromCentre(QPointF at) const;
    QSizeF contentAt(double scale) const;

    double m_displayScale = 1;
    double m_fitScale = 1;
    QSizeF m_viewport{0, 0};
    QSizeF m_picturePixels{0, 0};
    std::optional<qint64> m_openedAt;
    std::optional<QSizeF> m_panStart;
    std::optional<double> m_pinchStart;
};

}
