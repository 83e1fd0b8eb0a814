#include "DesignKit/Symbols/SymbolImage.h"

#include "DesignKit/Symbols/SymbolTable.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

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

}
