// The watermark stage's arithmetic: where the marked picture stands (fitted, never filled, 24 pt
// in from every edge), whether the mark can be dragged, the unit point a drag sends, and the
// dots that show the nine placements. Pure.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <map>
#include <optional>

struct StageDot
{
    Watermark::Position position;
    QPointF centre;   // in the shown picture's points, from its top-left
    double diameter;
    bool isCurrent;   // the mark's own placement

    bool operator==(const StageDot&) const = default;
};

namespace StagePlan {

constexpr double padding = 24;
constexpr double currentDotDiameter = 10;
constexpr double otherDotDiameter = 8;
constexpr double currentRing = 2;
constexpr double otherRing = 1;

// The picture's frame on a stage of `stage` size: as large as fits inside the padding, keeping its
// proportions, centred. Empty for a picture or a room without area.
QRectF fitted(QSizeF picture, QSizeF stage);

// The mark can be dragged between placements: a drop action is there, the mark draws something,
// and it is a single placement (a QR code always is).
bool isMovable(const Watermark& mark, bool hasDrop);

// The dots show while a drag is under way, or while the pointer is over a movable mark.
bool showsDots(bool dragging, bool hovering, bool movable);

// The point a drag at `location` (in the shown picture's points) sends: each side's share,
// held to 0 … 1. None while the picture shows no area.
std::optional<QPointF> unitPoint(QPointF location, QSizeF shown);

// One dot for each placement the renderer gives, in the order of the positions, scaled from
// picture pixels by the shown width over the pixel width.
QList<StageDot> dots(const std::map<Watermark::Position, QPointF>& placements, Watermark::Position current,
                     double shownWidth, int pixelWidth);

}
