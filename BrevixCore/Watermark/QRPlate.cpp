/*
 * Paints a QR plate from back to front: dark rim, white plate, modules, white disc, then initials
 * and caption. An opaque plate goes straight to the painter; a translucent one is painted the same
 * way into an image that is then faded as a whole. Shapes are drawn in module units under a scaled
 * painter, while texts multiply by the scale themselves.
 */
#include "BrevixCore/Watermark/QRPlate.h"

#include "BrevixCore/Watermark/QRLettering.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>
#include <cmath>

namespace {

const QColor moduleGrey = QColor::fromRgbF(1.0f / 15, 1.0f / 15, 1.0f / 15);

bool inFinderPattern(int row, int column, int count)
{
    // The three 7 by 7 corners; the bottom right has none. With 21 modules a side, the right-hand
    // one covers columns 14 to 20.
    return (row <= 6 && column <= 6) || (row <= 6 && column >= count - 7) || (column <= 6 && row >= count - 7);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colour);
}

// How many device pixels one unit of the painter's coordinates covers, at least one, so that a
// fading layer is as sharp as drawing straight onto the device.
double deviceScale(const QPainter& painter)
{
    const QTransform t = painter.combinedTransform();
    const double device = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The root of the determinant is the mean linear scale and ignores rotation: doubling both
    // axes gives a determinant of 4 and a scale of 2.
    return std::max(1.0, std::sqrt(std::abs(t.determinant())) * device);
}

}

void QRPlate::draw(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (opacity >= 1) {
        drawOpaque(painter);
        painter.restore();
        return;
    }
    // A plate seen through its own code would show the picture between the modules: plate, code
    // and texts fade together, drawn whole into a layer first.
    const double margin = std::ceil(rimWidth() * scale) + 1;
    // The box grows by the rim plus a pixel for soft edges. A plate 25 modules wide at 4 pixels
    // each has a 1.8 pixel rim, hence a margin of 3.
    const QRectF box(-margin, -margin, width() * scale + 2 * margin, height() * scale + 2 * margin);
    const double layerScale = deviceScale(painter);
    QImage layer(QSize(int(std::ceil(box.width() * layerScale)), int(std::ceil(box.height() * layerScale))),
                 QImage::Format_ARGB32_Premultiplied);
    // An image that could not be allocated is null; the plate is then left out and the painter
    // handed back as it came.
    if (layer.isNull()) {
        painter.restore();
        return;
    }
    // A new QImage holds uninitialised pixels, which would show around the plate's rounded
    // corners.
    layer.fill(Qt::transparent);
    {
        QPainter inLayer(&layer);
        inLayer.setRenderHint(QPainter::Antialiasing);
        inLayer.scale(layerScale, layerScale);
        // Moves the plate's origin inside the layer, so the rim at negative coordinates is not cut
        // off.
        inLayer.translate(margin, margin);
        drawOpaque(inLayer);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Multiplied rather than set, so a fade already on the painter still counts.
    painter.setOpacity(painter.opacity() * std::max(0.0, opacity));
    painter.drawImage(box, layer);
    painter.restore();
}

void QRPlate::drawOpaque(QPainter& painter) const
{
    const double m = rimWidth();
    const double radius = width() * 0.06;
    painter.save();
    painter.scale(scale, scale);
    // The rim's radius is larger by its own width, which keeps its corners concentric with the
    // plate's.
    fillRounded(painter, QRectF(-m, -m, width() + 2 * m, height() + 2 * m), radius + m,
                QColor::fromRgbF(0, 0, 0, float(std::clamp(backing, 0.0, 1.0))));
    fillRounded(painter, QRectF(0, 0, width(), height()), radius, Qt::white);
    drawModules(painter);
    if (!initials.isEmpty()) {
        // The disc must follow the modules, as it blanks those under the initials. With 25 modules
        // h is 5.5 and the disc's radius 3.65.
        const double h = modules.count * 0.22;
        QPainterPath disc;
        disc.addEllipse(QPointF(width() / 2, 2 + modules.count / 2.0), h * 0.5 + 0.9, h * 0.5 + 0.9);
        painter.fillPath(disc, Qt::white);
    }
    painter.restore();
    // Texts are set in device pixels rather than in modules: a face at a size of two or three
    // units would be laid out at a size where its metrics are rounded.
    drawInitials(painter);
    drawCaption(painter);
}

void QRPlate::drawModules(QPainter& painter) const
{
    // Collected into one path and filled once: neighbouring squares filled one by one would show
    // faint antialiased seams along their shared edges.
    QPainterPath squares;
    squares.setFillRule(Qt::WindingFill);
    QPainterPath shaped;
    const int count = modules.count;
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < count; ++c) {
            if (!modules.isDark(r, c))
                continue;
            // Skips the plate's margin of two modules.
            const double x = 2 + c, y = 2 + r;
            // Finder patterns stay solid squares whatever the shape, so readers still find them.
            if (shape == Watermark::QRShape::square || inFinderPattern(r, c, count))
                squares.addRect(QRectF(x, y, 1, 1));
            else if (shape == Watermark::QRShape::dots)
                shaped.addEllipse(QRectF(x + 0.08, y + 0.08, 0.84, 0.84));
            else
                shaped.addRoundedRect(QRectF(x + 0.05, y + 0.05, 0.9, 0.9), 0.3, 0.3);
        }
    }
    painter.fillPath(squares, moduleGrey);
    painter.fillPath(shaped, moduleGrey);
}

void QRPlate::drawInitials(QPainter& painter) const
{
    if (initials.isEmpty())
        return;
    const QPaintDevice& device = *painter.device();
    const double h = modules.count * 0.22 * scale;
    const QRLettering::Measure at100 =
        QRLettering::measure(initials, QRLettering::font(initialsFace, 100, 0, device), &device);
    if (at100.width <= 0 || at100.capHeight <= 0)
        return;
    // The tighter of two limits wins: 90% of h for the width, 62% for the capitals. With h at 22
    // pixels, a width of 140 and a cap height of 71 at size 100, they allow 14.1 and 19.2, so 14.1
    // is used.
    const double size = std::min(h * 0.9 * 100 / at100.width, h * 0.62 * 100 / at100.capHeight);
    const QFont font = QRLettering::font(initialsFace, size, 0, device);
    const QRLettering::Measure sized = QRLettering::measure(initials, font, &device);
    painter.setPen(moduleGrey);
    // As y grows downwards, a baseline half a cap height below the centre puts the capitals in the
    // middle.
    QRLettering::drawCentred(painter, initials, font, sized.width, width() / 2 * scale,
                             (2 + modules.count / 2.0) * scale + sized.capHeight / 2);
}

void QRPlate::drawCaption(QPainter& painter) const
{
    if (!caption)
        return;
    const QPaintDevice& device = *painter.device();
    const QString face = QRLabelLayout::faceName();
    const double spacing = caption->fontSize * 1.15;
    // The strip starts where the square holding the code ends, at a height equal to the plate's
    // width.
    const double middle = width() + caption->stripHeight / 2;
    const qsizetype n = caption->lines.size();
    painter.setPen(moduleGrey);
    // One size for every line of the caption: the size the tightest line allows.
    std::optional<double> size;
    for (const QString& typed : caption->lines) {
        const QRLettering::Measure at100 = QRLettering::measure(
            typed.toUpper(), QRLettering::font(face, 100, 100 * QRLabelLayout::spacingPerPoint, device), &device);
        if (at100.width <= 0 || at100.capHeight <= 0)
            continue;
        // In modules.
        const double fits = std::min(width() * 0.82 * 100 / at100.width, caption->fontSize * 100 / at100.capHeight);
        // The layout's fontSize limits the height of the capitals, not the nominal size: 2.1 with
        // a cap height of 70 at size 100 allows a size of 3. Each further line can only lower the
        // result.
        size = std::min(size.value_or(fits), fits);
    }
    // Without a measurable line there is no size to draw at.
    if (!size)
        return;
    for (qsizetype j = 0; j < n; ++j) {
        const QString line = caption->lines[j].toUpper();
        if (line.trimmed().isEmpty())
            continue;
        const double pixels = *size * scale;
        const QFont font = QRLettering::font(face, pixels, pixels * QRLabelLayout::spacingPerPoint, device);
        const QRLettering::Measure sized = QRLettering::measure(line, font, &device);
        // Lines are spread evenly about the strip's middle: a single line sits on it, two lie half
        // a spacing above and below.
        const double centre = middle + spacing * (double(j) - double(n - 1) / 2);
        QRLettering::drawCentred(painter, line, font, sized.width, width() / 2 * scale,
                                 centre * scale + sized.capHeight / 2);
    }
}
