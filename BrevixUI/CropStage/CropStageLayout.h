#pragma once
// One layout pass of the crop stage as plain values: where the frame, the straightened picture
// and the whole turned picture sit, the output size the readout and the accessibility value give,
// and the moves the accessibility actions make. The view paints these and nothing else.

#include "BrevixUI/AppModel/CropStageShape.h"
#include "BrevixUI/CropStage/CropGeometry.h"
#include "BrevixUI/CropStage/CropOverlay.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace CropStage {

using Shape = CropStageShape;

// What the stage knows at one moment.
struct Inputs
{
    QSizeF stage;
    // The upright picture's full size (its file's size, sides swapped for odd turns); none until
    // it is known or when the file cannot be read. Never the display copy's size.
    std::optional<QSizeF> pictureSize;
    std::optional<PixelBox> fixedBox;
    std::optional<PixelBox> draftBox;
    CropChoice crop;
    double angle = 0; // the shown straighten angle
    double frameFill = 1;
    std::optional<QRectF> freeFrame;
    double footRoom = leastFootRoom;
};

struct Layout
{
    QSizeF straightened;
    QSize box;   // the active box
    double kept = 1;
    QRectF frame;
    QRectF picture; // the straightened picture
    QRectF turned;  // where the whole loaded picture is stretched before it is turned by `angle`
    double angle = 0;
    QSize output;   // the output size in whole pixels
};

Layout layout(const Inputs& in);

// "whole picture" in fit mode; else "centred" or "moved " with left/right/up/down joined by " and ".
QString positionText(const CropChoice& crop);
// "1080 by 1350, moved left and up".
QString accessibilityValue(QSize output, const CropChoice& crop);
// "1080 × 1350".
QString readoutText(QSize output);
// The readout's centre: over the frame's middle, 24 pt above its top but never above y = 24.
QPointF readoutCentre(const QRectF& frame);

// The accessibility moves: a nudge of 0.02 of the picture per step, and a scale step tighter
// (÷ 1.1) or looser (÷ 0.909…), settled. Fit mode leaves the crop as it is.
CropChoice nudged(const CropChoice& crop, int dx, int dy, QSizeF straightened, QSize box);
CropChoice stepped(const CropChoice& crop, bool tighter, QSizeF straightened, QSize box);

// Where the floating bar and the shapes row sit: centred across the stage, their feet 16 pt and
// 80 pt above the stage's foot, at their own size.
inline constexpr double barLift = 16;
inline constexpr double shapesRowLift = 80;
QRectF footSlot(QSizeF stage, QSizeF item, double lift);

// The shapes row's probe text: the shapes' names joined by single spaces; the row shows only for
// two shapes or more.
bool showsShapesRow(const QList<Shape>& shapes);
QString shapesProbeText(const QList<Shape>& shapes);

}
