/*
 * Holds the stage's geometry and its rules for moving a mark and showing dots, as functions
 * without state. Sizes that are zero or negative give an empty result instead of a division by
 * zero.
 */
#include "BrevixUI/WatermarkEditor/StagePlan.h"

#include "BrevixUI/WatermarkEditor/MarkAcross.h"

#include <algorithm>

namespace StagePlan {

QRectF fitted(QSizeF picture, QSizeF stage)
{
    const QSizeF room(stage.width() - 2 * padding, stage.height() - 2 * padding);
    if (picture.width() <= 0 || picture.height() <= 0 || room.width() <= 0 || room.height() <= 0)
        return {};
    // The smaller scale keeps the whole picture in view: 4000 by 3000 in a room of 800 by 800
    // gives 0.2 and about 0.27, so it shows at 800 by 600.
    const double scale = std::min(room.width() / picture.width(), room.height() / picture.height());
    const QSizeF shown = picture * scale;
    return {QPointF((stage.width() - shown.width()) / 2, (stage.height() - shown.height()) / 2), shown};
}

bool isMovable(const Watermark& mark, bool hasDrop)
{
    return hasDrop && !mark.isBlank() && !EditedMark::spreadsAcross(mark);
}

bool showsDots(bool dragging, bool hovering, bool movable)
{
    // A drag keeps the dots on its own, since the pointer may leave the picture while the button
    // is held.
    return dragging || (hovering && movable);
}

std::optional<QPointF> unitPoint(QPointF location, QSizeF shown)
{
    if (shown.width() <= 0 || shown.height() <= 0)
        return std::nullopt;
    // Clamping holds a drag that left the picture at its edge: (-10, 150) over 200 by 300 gives
    // (0, 0.5).
    return QPointF(std::clamp(location.x() / shown.width(), 0.0, 1.0),
                   std::clamp(location.y() / shown.height(), 0.0, 1.0));
}

QList<StageDot> dots(const std::map<Watermark::Position, QPointF>& placements, Watermark::Position current,
                     double shownWidth, int pixelWidth)
{
    QList<StageDot> dots;
    if (pixelWidth <= 0)
        return dots;
    // One scale serves both axes, as the picture is shown in proportion: 3000 px shown 600 wide
    // gives 0.2, and a centre at (1500, 1000) lands at (300, 200).
    const double scale = shownWidth / pixelWidth;
    // The map is ordered by the positions' declaration, which is the reading order.
    for (const auto& [position, centre] : placements) {
        const bool isCurrent = position == current;
        dots.append({position, centre * scale, isCurrent ? currentDotDiameter : otherDotDiameter, isCurrent});
    }
    return dots;
}

}
