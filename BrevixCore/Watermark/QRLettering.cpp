/*
 * Builds, measures and draws fonts for one paint device at a time. A caller makes a font for a
 * device, measures the line with it on that same device, and passes the measured width to the
 * drawing call.
 */
#include "BrevixCore/Watermark/QRLettering.h"

#include "Platform/Text/FontFaces.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace QRLettering {

const QPaintDevice& referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // QImage stores its resolution in dots per metre, so 72 dpi becomes 2835.
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont font(const QString& face, double pixelSize, double spacing, const QPaintDevice& device)
{
    // FontFaces sizes in points, which are pixels only at 72 dpi.
    const double dpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 72;
    // On a 144 dpi device 100 pixels are asked for as 50 points.
    QFont result = FontFaces::font(face, pixelSize * 72 / dpi);
    result.setHintingPreference(QFont::PreferNoHinting);
    if (spacing != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return result;
}

Measure measure(const QString& line, const QFont& font, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device ? device : &referenceDevice());
    return {metrics.horizontalAdvance(line), metrics.capHeight()};
}

void drawCentred(QPainter& painter, const QString& line, const QFont& font, double width, double centreX,
                 double baseline)
{
    painter.setFont(font);
    // The point given to drawText is the left end of the baseline, so a wrong width would shift
    // the line off centre.
    painter.drawText(QPointF(centreX - width / 2, baseline), line);
}

}
