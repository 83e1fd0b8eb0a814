/*
 * Computes the stage's geometry and texts as pure functions of their arguments, with no state kept
 * between calls. The layout is a chain in which each step feeds the next: the straightened size
 * picks the box, box and size give the frame, and the frame places the picture. The accessibility
 * moves are handed on to CropSteps.
 */
#include "BrevixUI/CropStage/CropStageLayout.h"

#include "BrevixCore/Settings/CropSteps.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

CropStage::Layout CropStage::layout(const Inputs& in)
{
    Layout out;
    out.angle = in.angle;
    out.straightened = straightenedSize(in.pictureSize, in.angle);
    out.box = activeBox(in.draftBox, in.fixedBox, out.straightened);
    out.kept = keptFraction(out.straightened, in.angle);
    const double ws = out.straightened.width();
    const double hs = out.straightened.height();
    // A free frame is taken as it is; the fit, fill, kept fraction and foot room then have no part
    // in the frame.
    out.frame = in.freeFrame ? *in.freeFrame
                             : frameRect(out.box.width(), out.box.height(), in.crop.fit == CropChoice::Fit::fit, ws, hs,
                                         in.stage.width(), in.stage.height(), in.frameFill, out.kept, in.footRoom);
    out.picture = pictureRect(in.crop, out.box.width(), out.box.height(), ws, hs, out.frame);
    out.turned = turnedPictureRect(out.picture, in.angle);
    // Without a picture the core gives the box itself (zero by zero for a free crop).
    out.output = in.crop.cropSize(int(ws), int(hs), out.box.width(), out.box.height());
    return out;
}

QString CropStage::positionText(const CropChoice& crop)
{
    if (crop.fit == CropChoice::Fit::fit)
        return QStringLiteral("whole picture");
    QStringList words;
    if (crop.anchorX < 0.49)
        words << QStringLiteral("left");
    if (crop.anchorX > 0.51)
        words << QStringLiteral("right");
    if (crop.anchorY < 0.49)
        words << QStringLiteral("up");
    if (crop.anchorY > 0.51)
        words << QStringLiteral("down");
    if (words.isEmpty())
        return QStringLiteral("centred");
    return QStringLiteral("moved ") + words.join(QStringLiteral(" and "));
}

QString CropStage::accessibilityValue(QSize output, const CropChoice& crop)
{
    return QStringLiteral("%1 by %2, %3").arg(output.width()).arg(output.height()).arg(positionText(crop));
}

QString CropStage::readoutText(QSize output)
{
    return QStringLiteral("%1 × %2").arg(output.width()).arg(output.height());
}

QPointF CropStage::readoutCentre(const QRectF& frame)
{
    // A frame top at 100 puts the centre at 76; a top at 30 would give 6 and is held at 24.
    return {frame.center().x(), std::max(frame.top() - 24, 24.0)};
}

CropChoice CropStage::nudged(const CropChoice& crop, int dx, int dy, QSizeF straightened, QSize box)
{
    return CropSteps::moved(crop, dx, dy, straightened, box);
}

CropChoice CropStage::stepped(const CropChoice& crop, bool tighter, QSizeF straightened, QSize box)
{
    return CropSteps::stepped(crop, tighter, straightened, box);
}

QRectF CropStage::footSlot(QSizeF stage, QSizeF item, double lift)
{
    // On a 1000 by 800 stage, a 200 by 40 item with a lift of 16 sits at x 400, y 744, its foot at
    // 784. An item wider than the stage gets a negative x and overhangs both sides equally.
    return {(stage.width() - item.width()) / 2, stage.height() - lift - item.height(), item.width(), item.height()};
}

bool CropStage::showsShapesRow(const QList<Shape>& shapes)
{
    return shapes.size() >= 2;
}

QString CropStage::shapesProbeText(const QList<Shape>& shapes)
{
    QStringList names;
    for (const Shape& shape : shapes)
        names << shape.name;
    return names.join(QLatin1Char(' '));
}
