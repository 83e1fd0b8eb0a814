#pragma once
// Where the crop frame and the picture sit on the crop stage. Stage points, origin at the top-left
// corner, y down; pixels are those of the picture after its orientation and straightening. Pure
// functions in double precision: the stage calls them on every layout, the gestures to turn a
// pointer into a crop, the snapshot run with fixed values. The crop arithmetic itself is the
// core's (CropChoice, Straighten); this only places it on screen.

#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Settings/SizeShape.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>
#include <utility>

namespace CropStage {

// The frame edges a drag moves; a corner moves two (top-left 9, top-right 3, bottom-left 12,
// bottom-right 6).
struct FrameEdges
{
    int rawValue = 0;

    static constexpr int top = 1;
    static constexpr int right = 2;
    static constexpr int bottom = 4;
    static constexpr int left = 8;

    bool contains(int edge) const { return (rawValue & edge) != 0; }
    bool isEmpty() const { return rawValue == 0; }
};

// The room kept clear at the stage's foot for the crop bar: at least this, more when something
// laid over the stage's foot (the picture line of the summary) stands taller.
inline constexpr double leastFootRoom = 88;

// 32 pt clear left and right, 56 at the top (the size readout), `footRoom` at the foot.
QRectF frameArea(QSizeF stage, double footRoom = leastFootRoom);

// The frame: the box's aspect fitted into the frame area and scaled by the fill (fill mode with a
// box of at least 1 × 1), else the picture's aspect fitted (the whole area without a picture);
// then scaled by the kept fraction, centred in the area. The zero rectangle for an empty area.
QRectF frameRect(int boxWidth, int boxHeight, bool fit, double pictureWidth, double pictureHeight, double stageWidth,
                 double stageHeight, double fill, double kept, double footRoom = leastFootRoom);

// The whole straightened picture placed so that the crop region exactly fills the frame; the
// frame itself in fit mode, without a picture, or for an empty frame or crop.
QRectF pictureRect(const CropChoice& crop, int boxWidth, int boxHeight, double pictureWidth, double pictureHeight,
                   const QRectF& frame);

// The rectangle the whole unstraightened picture is stretched over (about the same centre) so
// that, turned by the angle, its straightened part covers `rect`.
QRectF turnedPictureRect(const QRectF& rect, double angle);

// The straightened picture's size: zero without a picture, the size itself at exactly 0 degrees,
// else the pipeline's fitted size.
QSizeF straightenedSize(std::optional<QSizeF> pixelSize, double angle);
// The kept fraction of the straightened size at the angle (1 for a level angle or empty size).
double keptFraction(QSizeF straightened, double angle);
// The box the frame's aspect comes from: the draft of a resize, else the shape's box, else the
// straightened size truncated to whole pixels.
QSize activeBox(std::optional<PixelBox> draft, std::optional<PixelBox> fixed, QSizeF straightened);

// A proposed crop made storable: scale and anchors held to their ranges, and each anchor moved
// to the real centre of the crop region so that a crop pushed against an edge keeps the anchor of
// where it stands.
CropChoice settled(const CropChoice& proposed, QSizeF straightened, QSize box);

// How much the frame must grow about its centre for a corner to reach the pointer (relative to
// the frame's top-left corner) on the nearer axis; none when that is not a finite number.
std::optional<double> cornerFactor(QPointF pointer, double width, double height);
// Fill and scale grown together by the factor, held so that neither leaves its range.
std::pair<double, double> scaleJointly(double factor, double fill, double scale);

struct Resize
{
    QRectF frame;
    CropChoice crop;
    PixelBox box;
};
// The frame with the given edges moved to the pointer, kept at least 16 picture pixels (48 pt at
// the least) on a side, inside the picture and the bounds, with the crop and pixel box it stands
// for; none when the resize cannot be made.
std::optional<Resize> resizeFrame(FrameEdges edges, const QRectF& frame, const QRectF& picture, const QRectF& bounds,
                                  double pixelWidth, double pixelHeight, QPointF pointer);

}
