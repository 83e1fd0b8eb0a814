#include "DesignKit/Symbols/SymbolImage.h"

#include "DesignKit/Look/PaintedTextLog.h"
#include "DesignKit/Symbols/SymbolTable.h"

#include <QCache>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace SymbolImage {

namespace {

// Far beyond any symbol on screen; keeps a stray size from asking for a huge image.
constexpr double largestSide = 1024;

// Our SVGs carry their stroke width once, on their group, as the regular text below.
constexpr const char* ourStroke = "stroke-width=\"2\"";

std::optional<QByteArray> svgText(const QString& name, Tokens::FontWeight weight)
{
    const std::optional<SymbolTable::Entry> entry = SymbolTable::find(name);
    const std::optional<QString> path = SymbolTable::filePath(name);
    if (!entry || !path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text = file.readAll();
    if (entry->source == SymbolTable::Source::ours)
        text.replace(ourStroke, "stroke-width=\"" + QByteArray::number(strokeWidth(weight)) + '"');
    return text;
}

QImage draw(const QString& name, double size, Tokens::FontWeight weight, const QColor& color, double devicePixelRatio)
{
    const double side = size * devicePixelRatio;
    if (!std::isfinite(side) || side < 1 || side > largestSide || !(devicePixelRatio > 0))
        return {};
    const std::optional<QByteArray> text = svgText(name, weight);
    if (!text)
        return {};
    QSvgRenderer renderer(*text);
    if (!renderer.isValid())
        return {};
    const int pixels = int(std::lround(side));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    // Only the glyph's pixels take the colour, each keeping its coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// Controls paint the same few symbols on every paint, and each one made reads its file and draws
// its SVG again: the images made are kept, a few kilobytes each, up to this many bytes in all.
constexpr qsizetype keptBytes = 8 * 1024 * 1024;

QString madeKey(const QString& name, double size, Tokens::FontWeight weight, const QColor& color,
                double devicePixelRatio)
{
    const QChar bar(u'|');
    return name + bar + QString::number(size, 'g', 17) + bar + QString::number(int(weight)) + bar
        + QString::number(quint64(color.rgba64()), 16) + bar + QString::number(devicePixelRatio, 'g', 17);
}

}

double strokeWidth(Tokens::FontWeight weight)
{
    switch (weight) {
    case Tokens::FontWeight::medium:
        return 2;
    case Tokens::FontWeight::semibold:
        return 2.4;
    case Tokens::FontWeight::regular:
        break;
    }
    return 1.7;
}

QImage make(const QString& name, double size, Tokens::FontWeight weight, const QColor& color, double devicePixelRatio)
{
    static QMutex mutex;
    static QCache<QString, QImage> made(keptBytes);
    const QString key = madeKey(name, size, weight, color, devicePixelRatio);
    {
        const QMutexLocker lock(&mutex);
        if (const QImage* image = made.object(key))
            return *image;
    }
    // Drawn outside the lock: two threads asking at once both draw, and the images are the same.
    QImage image = draw(name, size, weight, color, devicePixelRatio);
    if (!image.isNull()) {
        const QMutexLocker lock(&mutex);
        made.insert(key, new QImage(image), image.sizeInBytes());
    }
    return image;
}

bool paint(QPainter& painter, const QString& name, const QRectF& square, Tokens::FontWeight weight,
           const QColor& color)
{
    const QTransform device = painter.deviceTransform();
    const bool plain = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m11() == device.m22();
    const double scale = plain ? device.m11() : painter.device()->devicePixelRatioF();
    QRectF target = square;
    double pixels = square.width() * scale;
    if (plain) {
        // The square's corner on a device pixel and its side a whole number of them.
        const QPointF corner = device.map(square.topLeft());
        pixels = std::max(1.0, std::round(pixels));
        target = device.inverted().mapRect(QRectF(std::round(corner.x()), std::round(corner.y()), pixels, pixels));
    }
    const QImage image = make(name, square.width(), weight, color, pixels / square.width());
    if (image.isNull())
        return false;
    painter.drawImage(target, image);
    PaintedTextLog::addGlyph(painter, name, target);
    return true;
}

bool paintCentred(QPainter& painter, const QString& name, QPointF centre, double size, Tokens::FontWeight weight,
                  const QColor& color)
{
    return paint(painter, name, QRectF(centre - QPointF(size / 2, size / 2), QSizeF(size, size)), weight, color);
}

}
