#pragma once
// Draws the crop stage's display copy (up to 4096 px on a side) into the rectangle the layout
// gives, turned by the shown angle, without resampling the whole copy on every frame.
//
// At rest the picture is drawn from a copy made once at the exact device size of that rectangle
// (area-averaged, so a strong shrink does not shimmer), or, when the rectangle is larger than the
// display copy, from the display copy with smoothing. While a gesture moves it the same copy is
// drawn without smoothing: unturned at its own size it is a plain copy of pixels, and for a pinch
// or a turn the copy of the last rest is close enough in size that the unsmoothed step does not
// show. The rest that follows draws it smooth again.

#include <QImage>
#include <QRectF>

class QPainter;

namespace CropStage {

class PhotoDrawer
{
public:
    void setPicture(const QImage& picture);
    bool isNull() const { return m_picture.isNull(); }

    // `moving`: a gesture step, drawn fast; else the finished look (which may make the copy).
    void paint(QPainter& painter, const QRectF& turned, double angle, double devicePixelRatio, bool moving);

    // The copy at device size the last rest made; null until then (tests).
    const QImage& fitted() const { return m_fitted; }

private:
    QImage m_picture;
    QImage m_fitted;
};

}
